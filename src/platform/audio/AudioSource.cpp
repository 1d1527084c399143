/*
 * Ties a sound component to the audio system: enabling registers it, Play asks the system for a
 * voice, and disabling or destroying stops and unregisters it. The source keeps just a voice
 * number, -1 for none, and asks the backend whether that voice still runs. Stopping and asking
 * look the system up without making it, so they do no audio work where none exists.
 */
#include "platform/audio/Audio.h"

namespace eng {
namespace {
AudioSystem* FindSystem() { return Engine::HasCurrent() ? Engine::Current().Find<AudioSystem>() : nullptr; }
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !Engine::HasCurrent()) return;
    AudioSystem& audio = Engine::Current().Get<AudioSystem>();
    // A repeated Register is ignored. The list matters because EndFrame sends changed settings to
    // registered sources only.
    audio.Register(this);
    audio.StartVoice(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = FindSystem()) audio->StopVoice(*this);
    // Needed for the case with no system, where StopVoice did not run to clear it.
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    AudioSystem* audio = FindSystem();
    return audio && audio->backend().IsPlaying(voice_);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.f;
    // isPlaying() has just found the system, so this lookup cannot be null.
    return FindSystem()->backend().Position(voice_);
}

void AudioSource::OnEnable() {
    if (!Engine::HasCurrent()) return;
    Engine::Current().Get<AudioSystem>().Register(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* audio = FindSystem()) audio->Unregister(this);
}

void AudioSource::OnDestroy() {
    Stop();
    if (AudioSystem* audio = FindSystem()) audio->Unregister(this);
}

void AudioSource::Inspect(Inspector& out) const {
    out.Field("clip", clip ? std::string_view(clip->name) : std::string_view());
    out.Field("volume", volume);
    out.Field("level", level);
    out.Field("pitch", pitch);
    out.Field("loop", loop);
    out.Field("playOnAwake", playOnAwake);
    out.Field("isPlaying", isPlaying());
}

}  // namespace eng
