#pragma once
// Pauses a run when the player leaves it: the window or the browser tab loses focus or is
// hidden, or the back key (Escape) is pressed, while the game screen shows. It takes the same
// path as the pause button, so the pause panel shows and the run stands still; coming back
// leaves it paused until the player resumes. Outside the game screen leaving only pauses
// sound, which the engine does by itself.
#include "platform/app/Lifecycle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

class GameController;

class PauseOnLeave : public eng::Behaviour {
public:
    GameController* gameController = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(gameController, "gameController"); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The game screen shows and the run is going: the only state a pause applies to.
    bool OnGameScreen() const;

private:
    void Leave(eng::LifecycleEvent e);
    int subscription_ = 0;
};
