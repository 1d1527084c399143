#pragma once
// Keeps a player who chose tilt from being stranded: when the motion sensor says nothing for a
// while after the run starts (a refused permission, a device without one, a browser that never
// sends motion), the steering buttons come back in place of the tilt hint, with a one-line
// notice in the game's notice band; the first reading the sensor then sends hands steering back
// to tilt.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

namespace eng {
class SceneObject;
}

class GameController;

class TiltWatch : public eng::Behaviour {
public:
    GameController* gameController = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(gameController, "gameController"); }
    std::string_view noticeText;  // the one line that says why the buttons are back
    float silenceSeconds = 2.f;   // of real time from the run's start

    static constexpr std::string_view kNoticeId = "tilt";

    static inline TiltWatch* instance = nullptr;

    // The buttons steer although the player chose tilt.
    static bool ButtonsStandIn() { return instance && instance->standIn_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StandIn(bool on);

    bool watching_ = false;
    bool standIn_ = false;
    double startedAt_ = 0.0;
    long long readingsAtStart_ = 0;
};
