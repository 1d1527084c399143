/*
 * Keeps time for sounds without producing any: a voice is a position that Advance moves through
 * its clip's length, and one that reaches the end is removed. IsPlaying is therefore just whether
 * the voice is still listed. Voices are found by a linear search on their number; for a number no
 * longer listed, changes do nothing and questions get a fixed answer.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"

namespace eng {

namespace {
// Frame lengths are floats: a clip that ends within a microsecond of a frame ends in that frame.
constexpr double kEndTolerance = 1e-6;
}  // namespace

const SilentMixer::Voice* SilentMixer::FindVoice(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

SilentMixer::Voice* SilentMixer::FindVoice(int id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

int SilentMixer::Start(const AudioClip& clip, float volume, bool loop) {
    if (voices_.capacity() == 0) voices_.reserve(32);
    // Numbers count up and are not handed out again when a voice ends, so an old number held by a
    // source does not reach a newer voice.
    int id = nextId_++;
    voices_.push_back({id, clip.length(), 0.f, volume, loop});
    return id;
}

void SilentMixer::Stop(int voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void SilentMixer::SetVolume(int voice, float volume) {
    if (Voice* v = FindVoice(voice)) v->volume = volume;
}

// Turning looping off lets the current pass play out, because Advance has kept the position within
// one length.
void SilentMixer::SetLoop(int voice, bool loop) {
    if (Voice* v = FindVoice(voice)) v->loop = loop;
}

void SilentMixer::SetPitch(int voice, float rate) {
    if (Voice* v = FindVoice(voice)) v->pitch = rate;
}

float SilentMixer::Pitch(int voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->pitch : 0.f;
}

bool SilentMixer::IsPlaying(int voice) const { return FindVoice(voice) != nullptr; }

float SilentMixer::Position(int voice) const {
    const Voice* v = FindVoice(voice);
    return v ? static_cast<float>(v->position) : 0.f;
}

float SilentMixer::Volume(int voice) const {
    const Voice* v = FindVoice(voice);
    // -1 tells a missing voice from one playing at volume 0.
    return v ? v->volume : -1.f;
}

void SilentMixer::Advance(float realSeconds) {
    if (paused_ || realSeconds <= 0.f) return;
    for (Voice& v : voices_) {
        // Rate scales clip time: half a real second at rate 2 moves the position by one second.
        v.position += static_cast<double>(realSeconds) * v.pitch;
        // An empty clip has nothing to repeat: looping or not, it is over at once.
        if (v.loop && v.length > 0.0) {
            // The overshoot carries into the next pass: 2.15 s in a 2 s clip becomes 0.15 s.
            v.position = std::fmod(v.position, v.length);
            if (v.length - v.position < kEndTolerance) v.position = 0.0;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     // An unlooped voice at 0.9999995 s of a 1 s clip is already
                                     // over.
                                     return !(v.loop && v.length > 0.0) && v.position >= v.length - kEndTolerance;
                                 }),
                  voices_.end());
}

}  // namespace eng
