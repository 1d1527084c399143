/*
 * Holds the registered sources and the one mixer backend that plays them. StartVoice gives a
 * source a voice and notes the settings sent; EndFrame compares those notes with the source's
 * fields, sends only what changed, then moves the backend on. Sources are held by plain pointer,
 * so each must unregister before it goes. A voice number means something only to the backend that
 * gave it, so a change of backend clears them all.
 */
#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"

namespace eng {

AudioSystem::AudioSystem(Engine&) : backend_(std::make_unique<SilentMixer>()) { sources_.reserve(64); }

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->voice_ = -1;
}

void AudioSystem::Register(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

// Fills the gap with the last entry, so the list's order is not kept. An unlisted source is
// ignored.
void AudioSystem::Unregister(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    *it = sources_.back();
    sources_.pop_back();
}

namespace {
// Each factor is clamped before multiplying: volume 1.5 with level 0.5 gives 0.5, not 0.75.
float Loudness(const AudioSource& s) { return std::clamp(s.volume, 0.f, 1.f) * std::clamp(s.level, 0.f, 1.f); }
float Rate(const AudioSource& s) {
    // NaN would stall a voice for good: it plays at the recorded rate instead.
    return s.pitch == s.pitch ? std::clamp(s.pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch) : 1.f;
}
}  // namespace

void AudioSystem::StartVoice(AudioSource& s) {
    // A source has at most one voice, so playing again starts over.
    StopVoice(s);
    if (!s.clip) return;
    s.voice_ = backend_->Start(*s.clip, Loudness(s), s.loop);
    s.sentVolume_ = Loudness(s);
    s.sentLoop_ = s.loop;
    s.sentPitch_ = Rate(s);
    // A rate of 1 is not sent: a new voice is taken to start there.
    if (s.voice_ >= 0 && s.sentPitch_ != 1.f) backend_->SetPitch(s.voice_, s.sentPitch_);
}

void AudioSystem::StopVoice(AudioSource& s) {
    if (s.voice_ >= 0) backend_->Stop(s.voice_);
    s.voice_ = -1;
}

// Voices on the clip stop first, so none still uses it when the backend drops it.
void AudioSystem::Forget(const AudioClip& clip) {
    for (AudioSource* s : sources_)
        if (s->clip == &clip) StopVoice(*s);
    backend_->Forget(clip);
}

void AudioSystem::EndFrame() {
    for (AudioSource* s : sources_) {
        if (s->voice_ < 0) continue;
        if (const float loud = Loudness(*s); loud != s->sentVolume_) {
            backend_->SetVolume(s->voice_, loud);
            s->sentVolume_ = loud;
        }
        if (const float rate = Rate(*s); rate != s->sentPitch_) {
            backend_->SetPitch(s->voice_, rate);
            s->sentPitch_ = rate;
        }
        if (s->loop != s->sentLoop_) {
            backend_->SetLoop(s->voice_, s->loop);
            s->sentLoop_ = s->loop;
        }
    }
    // Unscaled time keeps sound moving while game time is slowed or stopped.
    backend_->Advance(Time::unscaledDeltaTime);
}

void AudioSystem::SetBackend(std::unique_ptr<MixerBackend> backend) {
    if (!backend) backend = std::make_unique<SilentMixer>();
    // Collected before the stops below, which clear the voice numbers isPlaying() needs. These
    // sources then start from the beginning of their clips on the new backend.
    std::vector<AudioSource*> playing;
    for (AudioSource* s : sources_)
        if (s->isPlaying()) playing.push_back(s);
    for (AudioSource* s : sources_) StopVoice(*s);
    backend_ = std::move(backend);
    // Pause state goes over before any voice starts there.
    backend_->PauseAll(paused_);
    for (AudioSource* s : playing) StartVoice(*s);
}

// The mixer leaves paused with its voices still in it, while the sources let go of their numbers.
// A silent one takes its place, so backend_ is not left null.
std::unique_ptr<MixerBackend> AudioSystem::TakeBackend() {
    backend_->PauseAll(true);
    for (AudioSource* s : sources_) s->voice_ = -1;
    std::unique_ptr<MixerBackend> taken = std::move(backend_);
    backend_ = std::make_unique<SilentMixer>();
    backend_->PauseAll(paused_);
    return taken;
}

void AudioSystem::PauseAll(bool paused) {
    paused_ = paused;
    backend_->PauseAll(paused);
}

int AudioSystem::playingCount() const {
    int n = 0;
    // A voice that ran out leaves its number in the source, so the number alone does not count as
    // playing.
    for (const AudioSource* s : sources_)
        if (s->voice_ >= 0 && backend_->IsPlaying(s->voice_)) ++n;
    return n;
}

}  // namespace eng
