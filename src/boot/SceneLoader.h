#pragma once
// The splash forwarder of the boot scene: the garage opens 10 s after the scene starts, straight
// and without the loading screen. Leaving the boot scene earlier takes the pending call with it.
#include "platform/core/Behaviour.h"

class SceneLoader : public eng::Behaviour {
public:
    static constexpr float kSplashSeconds = 10.f;

    void Start() override;
    void SceneLoad();
};
