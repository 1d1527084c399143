#pragma once
// Every sound of the game, synthesised in code: short interface sounds, the car's engine (with
// its skid rasp) and skid loops, the timer tick, and two music loops each for the garage and the
// run. Made in parts: a scene's preparation asks for the parts it plays, so the boot scene is
// on screen before any sound is made, a visit makes only the tune it plays, and a run never
// makes the garage's. The short sounds and the engine's are made once per process.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/audio/Audio.h"

namespace content {

struct SoundClips {
    eng::AudioClip click, close, select, success, fail, fuel, pause, win, lose, garage, shop, start, hit,
        closePass, pickUp, carSkid, powerUp, timmer;
    eng::AudioClip engine, engineRasp;  // loops, played at the car's pitch
    std::array<eng::AudioClip, 2> garageMusic;
    std::array<eng::AudioClip, 2> runMusic;
};

enum class SoundPart : std::size_t {
    Interface,  // every short sound of the menus, pick-ups and results
    Driving,    // the engine, its rasp and the skid
    GarageMusic0,
    GarageMusic1,
    RunMusic0,
    RunMusic1,
};
inline constexpr std::size_t kSoundPartCount = 6;

// The set with every part made (made now where it was not yet).
const SoundClips& Sounds();
// The same clips as they stand: their addresses are fixed from the start, so a scene can wire
// them before its preparation has made them (a clip not made yet is empty and plays nothing).
const SoundClips& SoundSlots();
void MakeSoundPart(SoundPart part);
bool SoundPartMade(SoundPart part);
// Frees a music part's samples, after `audio` has stopped every voice reading them; it is made
// again when next asked for. The clips keep their addresses. The short sounds and the engine's
// are small and heard everywhere: they stay.
void ReleaseSoundPart(SoundPart part, eng::AudioSystem& audio);
// Back to nothing made, for tests that watch a process's first preparation.
void ForgetMadeSounds();
// One preparation job per part not made yet.
void AddSoundJobs(std::initializer_list<SoundPart> parts, std::vector<std::function<void()>>& jobs);
// One job per made part of these, releasing it (ReleaseSoundPart) through the engine's audio.
void AddSoundReleases(std::initializer_list<SoundPart> parts, std::vector<std::function<void()>>& jobs);
// A fresh, whole set (for benchmarks).
SoundClips BuildSoundClips();

}  // namespace content
