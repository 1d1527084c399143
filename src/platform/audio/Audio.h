#pragma once
// Sound: clips of PCM samples, sound sources on scene objects, and the mixer they play through.
// The mixer is a backend: silent (keeps time only) or the SDL device. A source's isPlaying
// follows its clip's length in real time unless it loops.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    float length() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate)
                   : 0.f;
    }
};

class AudioSource : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.f;
    bool loop = false;
    bool playOnAwake = false;  // "play on start": starts when the object is first enabled

    void Play();   // from the beginning; restarts when already playing
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& out) const override;

    int voice() const { return voice_; }

private:
    friend class AudioSystem;
    int voice_ = -1;
    bool startedOnce_ = false;
};

// What the game's sound sources ask of a device.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual const char* name() const = 0;
    virtual int Start(const AudioClip& clip, float volume, bool loop) = 0;  // voice id
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual float Position(int voice) const = 0;
    virtual void PauseAll(bool paused) = 0;
    virtual void Advance(float realSeconds) = 0;  // once per frame, real time
};

// Owns the mixer backend (silent until a device is attached) and the sources' voices.
class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    void EndFrame() override;
    void SetBackend(std::unique_ptr<MixerBackend> backend);
    MixerBackend& backend() { return *backend_; }
    // Paused while a full-screen advert shows.
    void PauseAll(bool paused);

    // Sources currently playing (for the scene dump and tests).
    int playingCount() const;

private:
    friend class AudioSource;
    std::unique_ptr<MixerBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng
