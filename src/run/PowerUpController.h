#pragma once
// On a gem pick-up of a road patch: the player car driving through it counts one gem, shows
// the pick-up's "+1" label for three seconds of game time and plays the pick-up sound.
#include "platform/core/Behaviour.h"
#include "platform/feedback/Feedback.h"

class PowerUpController : public eng::Behaviour {
public:
    static constexpr float kTextSeconds = 3.f;
    // Spread of the pick-up along its patch, drawn once on its first frame.
    static constexpr float kShiftRange = 5.f;

    eng::FeedbackPlayer* Feedback = nullptr;
    eng::SceneObject* text3D = nullptr;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void Inspect(eng::Inspector& out) const override;

private:
    void reset();
};
