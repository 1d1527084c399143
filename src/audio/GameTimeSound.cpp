/*
 * Checks the time scale each frame, stopping a playing source at zero and later restarting only a
 * sound it stopped itself.
 */
#include "audio/GameTimeSound.h"

#include "platform/core/Time.h"

void GameTimeSound::Update() {
    if (!source) return;
    const bool frozen = eng::Time::timeScale <= 0.f;
    if (frozen && source->isPlaying()) {
        source->Stop();
        held_ = true;
    } else if (!frozen && held_) {
        held_ = false;
        source->Play();
    }
}

void GameTimeSound::Inspect(eng::Inspector& out) const { out.Field("held", held_); }
