#pragma once
// Every sound of the game, synthesised in code: short interface sounds, the car's engine and
// skid loops, the timer tick, and two music loops each for the garage and the run.
// Built once per process on first use.
#include <array>

#include "platform/audio/Audio.h"

namespace content {

struct SoundClips {
    eng::AudioClip click, close, select, success, fail, fuel, pause, win, lose, garage, shop, start, hit,
        closePass, pickUp, carSkid, powerUp, timmer;
    eng::AudioClip engineHum;  // loops
    std::array<eng::AudioClip, 2> garageMusic;
    std::array<eng::AudioClip, 2> runMusic;
};

const SoundClips& Sounds();
// A fresh set (what Sounds() builds once; for benchmarks).
SoundClips BuildSoundClips();

}  // namespace content
