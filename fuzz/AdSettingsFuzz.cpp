// libFuzzer target: ads.json as the game reads it from the data directory. Any bytes give a
// configuration whose simulation values are usable (finite, not negative, chances at most 1,
// the load delay range in order), and the app key is never quoted in a problem or in the line
// that says adverts are off.
#include <cmath>
#include <cstdio>

#include "FuzzSupport.h"
#include "platform/ads/AdSettings.h"

namespace {

const char* NoEnvironment(const char*) { return nullptr; }

bool Usable(float v, float max) { return std::isfinite(v) && v >= 0.f && v <= max; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    fuzz::WriteFile(fuzz::ScratchDir() / "ads.json", fuzz::AsText(data, size));
    eng::AdConfig config = eng::ReadAdConfig(fuzz::ScratchDir().string(), &NoEnvironment, "FUZZ_");

    const eng::AdSimulation& s = config.simulation;
    const float kAnyTime = 3.4e38f;
    if (!Usable(s.loadDelayMin, kAnyTime) || !Usable(s.loadDelayMax, kAnyTime) || !Usable(s.retryDelay, kAnyTime) ||
        !Usable(s.interstitialSeconds, kAnyTime) || !Usable(s.rewardedSeconds, kAnyTime) ||
        !Usable(s.autoCloseSeconds, kAnyTime))
        fuzz::Broken("a simulation time is not a usable number of seconds");
    if (!Usable(s.loadFailureChance, 1.f) || !Usable(s.showFailureChance, 1.f) || !Usable(s.playbackFailureChance, 1.f))
        fuzz::Broken("a simulation chance is outside 0..1");
    if (s.loadDelayMax < s.loadDelayMin) fuzz::Broken("the load delay range is reversed");

    const std::string& key = config.ids.appKey;
    if (eng::AdForms::IsAppKey(key)) {
        for (const std::string& p : config.problems)
            if (p.find(key) != std::string::npos) fuzz::Broken("a problem quotes the app key");
        if (eng::AdsOffMessage(config).find(key) != std::string::npos) fuzz::Broken("the adverts-off line quotes the app key");
    }
    if (config.ok() && config.nothingSet) fuzz::Broken("no identifiers set, yet no problem reported");
    return 0;
}
