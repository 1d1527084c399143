#pragma once
// The desktop's advertising network: a stand-in that imitates one. It starts a frame after it
// is asked, completes a load after a delay (failing now and then), shows an advert as an
// overlay the engine draws, which plays for a few seconds of real time and then offers its
// close control, and closes it by itself after autoCloseSeconds so an unattended run never
// hangs. Its draws come from its own generator, so adverts never shift the game's randomness.
#include <cstdint>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"

namespace eng {

class StandInAdNetwork final : public AdNetwork {
public:
    // `simulation` is read at each draw, so a test may change it as it goes.
    StandInAdNetwork(AdCallbackQueue& queue, const AdSimulation& simulation, std::uint64_t seed);

    const char* name() const override { return "simulated"; }
    void Start(const std::string& appId, const std::string& appKey) override;
    void Load(AdFormat format, const std::string& placementId) override;
    void Show(AdFormat format, const std::string& placementId) override;
    bool Close() override;
    bool Click() override;
    void Advance(float realSeconds) override;
    const AdOverlay* overlay() const override { return &overlay_; }

    void Seed(std::uint64_t seed) { rng_ = seed; }

private:
    struct PendingLoad {
        AdFormat format;
        std::string placementId;
        float secondsLeft;
    };
    float Uniform();
    float Between(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    bool Chance(float p) { return p > 0.f && Uniform() < p; }
    AdCallback Event(AdCallback::Kind kind, AdFormat format, const std::string& placementId, bool impression) const;
    void Failure(AdCallback::Kind kind, AdFormat format, const std::string& placementId, const char* code,
                 const char* message);
    void AdvanceOverlay(float dt);
    void Finish();

    AdCallbackQueue& queue_;
    const AdSimulation& sim_;
    std::uint64_t rng_;
    bool starting_ = false;
    std::vector<PendingLoad> loads_;
    AdOverlay overlay_;
    float failAt_ = -1.f;  // seconds into the video where it breaks off; negative: it plays through
    bool videoEnded_ = false;
    std::uint64_t impressions_ = 0;
};

}  // namespace eng
