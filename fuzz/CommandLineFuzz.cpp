// libFuzzer target: the command line. The input is the argument words, split at NUL bytes.
// Any words are either refused with a reason, or give options the game can run with: limits
// that end (finite, not negative), a scene index that is not negative, a start time the clock
// reads.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"
#include "platform/clock/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::vector<std::string> words = fuzz::Words(fuzz::AsText(data, size), '\0');
    std::vector<char*> argv;
    std::string program = "overtake";
    argv.push_back(program.data());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::string error;
    auto options = app::ParseOptions(static_cast<int>(argv.size()) - 1, argv.data(), error);
    if (!options) {
        if (error.empty()) fuzz::Broken("a refused command line gives no reason");
        return 0;
    }
    const app::Options& o = *options;
    if (o.frames < 0) fuzz::Broken("a negative frame limit was accepted");
    if (!std::isfinite(o.seconds) || o.seconds < 0.0) fuzz::Broken("a time limit that never ends was accepted");
    if (!std::isfinite(o.screenshotAt) || o.screenshotAt < 0.0) fuzz::Broken("a screenshot time that never comes was accepted");
    if (o.scene < 0) fuzz::Broken("a negative scene index was accepted");
    if (!o.now.empty() && !eng::DateTime::ParseIso8601(o.now)) fuzz::Broken("a start time the clock cannot read was accepted");
    return 0;
}
