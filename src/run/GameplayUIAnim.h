#pragma once
// Makes the gem counter blink when a gem is picked up.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

class GameplayUIAnim : public eng::Behaviour {
public:
    void StartGemBlink();
    void StopGemBlink();
    void Start() override;

private:
    eng::Animator* anim = nullptr;
};
