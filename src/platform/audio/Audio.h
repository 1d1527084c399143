#pragma once
// Sound: clips of PCM samples, sound sources on scene objects, and the mixer they play through.
// The mixer is a backend: silent (keeps time only) or the SDL device. A source's isPlaying
// follows its clip's length in real time unless it loops.
//
// Sound runs in real (unscaled) time: a frozen run (time scale 0) keeps its music going. Only
// PauseAll (a full-screen advert) freezes every voice where it is.
//
// A source that is disabled, or whose object is hidden or destroyed, stops (it does not pause):
// shown again, it is silent unless it plays on start, and then it starts from the beginning.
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
    float volume = 1.f;        // 0..1; changes reach a playing voice within the frame
    // A second gain on top of volume, for what the sound's own behaviour shapes (an engine's load)
    // while volume stays the player's setting: the voice plays at volume x level.
    float level = 1.f;
    // Playback rate: 2 plays an octave up and twice as fast, 0.5 an octave down. Changes glide
    // into a playing voice within the frame; clamped to kMinPitch..kMaxPitch.
    float pitch = 1.f;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.f;
    bool loop = false;         // read when the source starts, and followed live
    bool playOnAwake = false;  // "play on start": starts (from the beginning) each time it is enabled

    // From the beginning; restarts when already playing. Does nothing while the source is not
    // active and enabled; with no clip the source just stops.
    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip; 0 when not playing

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& out) const override;

    int voice() const { return voice_; }

private:
    friend class AudioSystem;
    int voice_ = -1;
    float sentVolume_ = -1.f;  // what the backend last heard (volume x level)
    float sentPitch_ = 1.f;
    bool sentLoop_ = false;
};

// What the game's sound sources ask of a device. Voice ids are never reused within a backend,
// so a stale id of a finished voice answers "not playing" instead of naming another sound.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual const char* name() const = 0;
    // Voice id, -1 if none. A device may play the clip's samples where they are: a clip must
    // outlive the voices that play it, or be forgotten (Forget) before its samples go.
    virtual int Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int /*voice*/, bool /*loop*/) {}
    // Playback rate of a voice (see AudioSource::pitch); a backend that cannot resample plays on
    // at the recorded rate.
    virtual void SetPitch(int /*voice*/, float /*rate*/) {}
    virtual bool IsPlaying(int voice) const = 0;
    virtual float Position(int voice) const = 0;
    virtual void PauseAll(bool paused) = 0;
    virtual void Advance(float realSeconds) = 0;  // once per frame, real time
    // Once this returns no voice reads the clip's samples, and nothing the device made from them
    // is kept: the clip may then be freed or made again.
    virtual void Forget(const AudioClip& /*clip*/) {}
};

// Keeps time only: a voice plays for its clip's length of real time, a looping one forever.
class SilentMixer : public MixerBackend {
public:
    const char* name() const override { return "silent"; }
    int Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    void SetPitch(int voice, float rate) override;
    bool IsPlaying(int voice) const override;
    float Position(int voice) const override;
    void PauseAll(bool paused) override { paused_ = paused; }
    void Advance(float realSeconds) override;

    float Volume(int voice) const;  // -1 when the voice is not playing
    float Pitch(int voice) const;   // 0 when the voice is not playing
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        int id;
        double length;
        double position;  // double: a minute of 1/60 s frames must add up to a minute
        float volume;
        bool loop;
        float pitch = 1.f;
    };
    const Voice* FindVoice(int id) const;
    Voice* FindVoice(int id);

    std::vector<Voice> voices_;
    int nextId_ = 1;
    bool paused_ = false;
};

// Owns the mixer backend (silent until a device is attached) and the sources' voices.
class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Pushes live volume and loop changes, then advances the backend by the frame's real time.
    void EndFrame() override;
    // Sources playing on the old backend start again, from the beginning, on the new one.
    void SetBackend(std::unique_ptr<MixerBackend> backend);
    MixerBackend& backend() { return *backend_; }
    // Hands the device to the caller as it stands, every voice paused so nothing more is read,
    // and goes on with the silent mixer. An exit leaves the device to the operating system this
    // way: closing it waits for its thread to wake, which is much of a short run's shutdown.
    std::unique_ptr<MixerBackend> TakeBackend();
    // Paused while a full-screen advert shows: every voice keeps its place until resumed.
    void PauseAll(bool paused);
    bool paused() const { return paused_; }

    // Before a clip's samples are freed: every source playing it stops, and the device lets it go.
    void Forget(const AudioClip& clip);

    // Sources currently playing (for the scene dump and tests).
    int playingCount() const;

private:
    friend class AudioSource;
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void StartVoice(AudioSource& s);
    void StopVoice(AudioSource& s);

    std::unique_ptr<MixerBackend> backend_;
    std::vector<AudioSource*> sources_;  // enabled sources
    bool paused_ = false;
};

}  // namespace eng
