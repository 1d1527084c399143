#pragma once
// A sound that keeps the game's time rather than the wall clock's: while the game stands still
// (time scale 0: the pause panel, the end of a run) it is silent, and it sounds again when the
// game goes on. Sounds otherwise run in real time, so a loop left alone would tick on through
// a pause.
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"

class GameTimeSound : public eng::Behaviour {
public:
    eng::AudioSource* source = nullptr;  // on the same object

    void Update() override;
    void Inspect(eng::Inspector& out) const override;

    bool held() const { return held_; }

private:
    bool held_ = false;  // stopped by the freeze, to sound again after it
};
