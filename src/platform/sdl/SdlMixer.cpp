#include "platform/sdl/SdlMixer.h"

#include "platform/audio/Limiter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace eng::sdl {
namespace {

// A voice with a playback rate other than the recorded one. Its channel plays the clip on a loop
// (so the mixer never ends it early) and this effect writes the channel's samples itself, reading
// the clip at its own rate. Shared with the audio thread: the game thread sets the atomics and,
// under the audio lock, the rest before the effect is registered.
struct PitchedVoice {
    std::atomic<float> rate{1.f};
    std::atomic<bool> loop{false};
    std::atomic<bool> done{false};
    const float* pcm = nullptr;
    std::size_t frames = 0;
    int channels = 2;
    double pos = 0.0;       // in frames; audio thread only once registered
    float current = 1.f;    // the rate reached so far: a change glides over one buffer
};

void ResampleEffect(int, void* stream, int len, void* udata) {
    auto* p = static_cast<PitchedVoice*>(udata);
    float* out = static_cast<float*>(stream);
    const int ch = p->channels;
    const int n = len / static_cast<int>(sizeof(float)) / ch;
    if (n <= 0) return;
    const float target = p->rate.load(std::memory_order_relaxed);
    const bool loop = p->loop.load(std::memory_order_relaxed);
    const float step = (target - p->current) / static_cast<float>(n);
    const double frames = static_cast<double>(p->frames);
    for (int i = 0; i < n; ++i) {
        if (p->pos >= frames) {
            if (!loop || frames <= 0.0) {
                std::fill(out + static_cast<std::ptrdiff_t>(i) * ch, out + static_cast<std::ptrdiff_t>(n) * ch, 0.f);
                p->done.store(true, std::memory_order_relaxed);
                return;
            }
            p->pos = std::fmod(p->pos, frames);
        }
        const auto i0 = static_cast<std::size_t>(p->pos);
        const float t = static_cast<float>(p->pos - static_cast<double>(i0));
        const std::size_t i1 = i0 + 1 < p->frames ? i0 + 1 : (loop ? 0 : i0);
        for (int c = 0; c < ch; ++c)
            out[i * ch + c] = p->pcm[i0 * ch + c] * (1.f - t) + p->pcm[i1 * ch + c] * t;
        p->current += step;
        p->pos += p->current;
    }
    p->current = target;
}

// The whole mix, in floats, before it leaves for the device.
void MasterBus(void* udata, Uint8* stream, int len) {
    auto* limiter = static_cast<Limiter*>(udata);
    limiter->Process(reinterpret_cast<float*>(stream),
                     len / static_cast<int>(sizeof(float)) / limiter->channels());
}

class SdlMixerBackend : public MixerBackend {
public:
    SdlMixerBackend(int rate, int channels) : rate_(rate), outChannels_(channels), limiter_(rate, channels) {
        voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(32)));
        GrowPitched();
        chunks_.reserve(64);
        Mix_SetPostMix(&MasterBus, &limiter_);
    }

    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [clip, c] : chunks_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl-mixer"; }

    int Start(const AudioClip& clip, float volume, bool loop) override {
        Converted* source = nullptr;
        Mix_Chunk* chunk = ChunkFor(clip, &source);
        if (!chunk) return -1;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: grow the pool rather than drop the sound.
            int n = Mix_AllocateChannels(static_cast<int>(voices_.size()) * 2);
            voices_.resize(static_cast<std::size_t>(n));
            GrowPitched();
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (ch < 0) return -1;
        }
        if (ch >= static_cast<int>(voices_.size())) {
            voices_.resize(static_cast<std::size_t>(ch) + 1);
            GrowPitched();
        }
        Mix_Volume(ch, ToMixVolume(volume));
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        v.id = nextId_++;
        v.elapsed = 0.f;
        v.length = clip.length();
        v.loop = loop;
        v.rate = 1.f;
        v.source = source;
        v.pitched = nullptr;
        return v.id;
    }

    void Stop(int voice) override {
        if (int ch = ChannelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            // Frees the id at once, so Advance stops counting this slot and the stopped voice can
            // no longer be found.
            voices_[static_cast<std::size_t>(ch)].id = 0;
        }
    }

    void SetVolume(int voice, float volume) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
    }

    void SetLoop(int voice, bool loop) override {
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (v.loop == loop) return;
        if (v.pitched) {
            // Its channel loops anyway; the effect decides where the sound ends.
            v.pitched->loop.store(loop, std::memory_order_relaxed);
        } else if (!loop) {
            // The mixer cannot change a playing loop count: let this pass finish, then stop.
            float left = v.length - std::fmod(v.elapsed, std::max(v.length, 1e-3f));
            Mix_ExpireChannel(ch, std::max(1, static_cast<int>(left * 1000.f)));
            v.elapsed = std::fmod(v.elapsed, std::max(v.length, 1e-3f));
        } else {
            // Going on from where it is would need a second chunk; starting over is what a
            // fresh looping play does anyway, and this change is rare (an engine sound).
            Mix_Chunk* chunk = Mix_GetChunk(ch);
            if (!chunk) return;
            Mix_ExpireChannel(ch, -1);
            Mix_PlayChannel(ch, chunk, -1);
            v.elapsed = 0.f;
        }
        v.loop = loop;
    }

    void SetPitch(int voice, float rate) override {
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (v.pitched) {
            v.pitched->rate.store(rate, std::memory_order_relaxed);
            v.rate = rate;
            return;
        }
        if (rate == 1.f || !v.source || Mix_Playing(ch) == 0) return;
        // From now on this voice is read by the effect, from where it has got to.
        PitchedVoice& p = *pitched_[static_cast<std::size_t>(ch)];
        SDL_LockAudio();
        Mix_Chunk* chunk = Mix_GetChunk(ch);
        const float at = v.length > 0.f ? std::fmod(v.elapsed, v.length) : 0.f;
        if (chunk && !v.loop) Mix_PlayChannel(ch, chunk, -1);  // restarting drops the channel's effects too
        p.pcm = v.source->pcm;
        p.frames = v.source->frames;
        p.channels = outChannels_;
        p.pos = static_cast<double>(at) * rate_;
        p.current = rate;
        p.rate.store(rate, std::memory_order_relaxed);
        p.loop.store(v.loop, std::memory_order_relaxed);
        p.done.store(false, std::memory_order_relaxed);
        const bool ok = chunk && Mix_RegisterEffect(ch, &ResampleEffect, nullptr, &p) != 0;
        SDL_UnlockAudio();
        if (!ok) return;
        v.pitched = &p;
        v.rate = rate;
    }

    bool IsPlaying(int voice) const override {
        int ch = ChannelOf(voice);
        if (ch < 0 || Mix_Playing(ch) == 0) return false;
        const Voice& v = voices_[static_cast<std::size_t>(ch)];
        return !(v.pitched && v.pitched->done.load(std::memory_order_relaxed));
    }

    float Position(int voice) const override {
        int ch = ChannelOf(voice);
        if (ch < 0) return 0.f;
        const Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (v.length <= 0.f) return 0.f;
        // elapsed goes on growing after a sound has ended, hence the clamp. At 5 s elapsed and a
        // length of 2 s, a loop reports 1 s and a single play reports 2 s.
        return v.loop ? std::fmod(v.elapsed, v.length) : std::min(v.elapsed, v.length);
    }

    void PauseAll(bool paused) override {
        paused_ = paused;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

    void Advance(float realSeconds) override {
        if (paused_) return;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (!v.id) continue;
            v.elapsed += realSeconds * v.rate;
            // A resampled voice that reached its end: its channel would loop on in silence.
            if (v.pitched && v.pitched->done.load(std::memory_order_relaxed)) {
                Mix_HaltChannel(static_cast<int>(i));
                v.id = 0;
            }
        }
    }

private:
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        const float* pcm = nullptr;  // the clip's own samples, or `owned`
        std::size_t frames = 0;
        std::vector<float> owned;    // only for a clip of another rate or channel count
        const void* source = nullptr;
        std::size_t sourceSize = 0;
    };
    struct Voice {
        int id = 0;
        float elapsed = 0.f, length = 0.f;
        float rate = 1.f;
        bool loop = false;
        const Converted* source = nullptr;
        PitchedVoice* pitched = nullptr;
    };

    // One resampler per channel, made with the channel, so a voice's first change of pitch in a
    // run allocates nothing.
    void GrowPitched() {
        while (pitched_.size() < voices_.size()) pitched_.push_back(std::make_unique<PitchedVoice>());
    }

    void Forget(const AudioClip& clip) override {
        auto it = chunks_.find(&clip);
        if (it == chunks_.end()) return;
        Drop(it->second);
        chunks_.erase(it);
    }

    // Maps 0..1 onto the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
    static int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

    int ChannelOf(int voice) const {
        // An id of 0 marks an unused slot and -1 is what a failed Start returns, so neither may
        // match.
        if (voice <= 0) return -1;
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].id == voice) return static_cast<int>(i);
        return -1;
    }

    // Halts every channel playing the chunk, then frees it. Halting takes the device's lock, so
    // once this returns the mixer thread reads none of its samples.
    void Drop(Converted& c) {
        if (!c.chunk) return;
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (Mix_GetChunk(static_cast<int>(i)) == c.chunk) {
                Mix_HaltChannel(static_cast<int>(i));
                voices_[i].id = 0;
                voices_[i].source = nullptr;
            }
        Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip, Converted** made) {
        if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
        Converted& c = chunks_[&clip];
        *made = &c;
        if (c.chunk && c.source == clip.samples.data() && c.sourceSize == clip.samples.size()) return c.chunk;
        // The clip changed under the same address: no channel may still read the old data.
        Drop(c);
        c.owned.clear();
        c.owned.shrink_to_fit();
        if (clip.sampleRate == rate_ && clip.channels == outChannels_ &&
            std::all_of(clip.samples.begin(), clip.samples.end(), [](float v) { return v >= -1.f && v <= 1.f; })) {
            // Already in the bus's format: the channel reads the clip itself. A copy would double
            // what the game's sound holds (the music alone is megabytes) for nothing.
            c.pcm = clip.samples.data();
            c.frames = clip.samples.size() / static_cast<std::size_t>(outChannels_);
        } else {
            // Resample (linear) to the device rate and spread or fold channels to the device's.
            // The bus is mixed in floats, so voices may add up past full scale: the limiter sees
            // to it.
            const std::size_t inFrames = clip.samples.size() / static_cast<std::size_t>(clip.channels);
            const double step = static_cast<double>(clip.sampleRate) / rate_;
            const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(inFrames / step));
            c.owned.assign(outFrames * static_cast<std::size_t>(outChannels_), 0.f);
            auto sample = [&](std::size_t frame, int ch) {
                frame = std::min(frame, inFrames - 1);
                const float* in = &clip.samples[frame * clip.channels];
                if (outChannels_ > 1) return in[std::min(ch, clip.channels - 1)];
                // Folded into one channel: both sides are heard, not only the left.
                float sum = 0.f;
                for (int i = 0; i < clip.channels; ++i) sum += in[i];
                return sum / static_cast<float>(clip.channels);
            };
            for (std::size_t f = 0; f < outFrames; ++f) {
                double pos = f * step;
                std::size_t i0 = static_cast<std::size_t>(pos);
                float t = static_cast<float>(pos - static_cast<double>(i0));
                for (int ch = 0; ch < outChannels_; ++ch) {
                    float v = sample(i0, ch) * (1.f - t) + sample(i0 + 1, ch) * t;
                    c.owned[f * outChannels_ + ch] = std::clamp(v, -1.f, 1.f);
                }
            }
            c.pcm = c.owned.data();
            c.frames = outFrames;
        }
        // The mixer only reads the samples; it never writes into a chunk it did not allocate.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(c.pcm)),
                                    static_cast<Uint32>(c.frames * static_cast<std::size_t>(outChannels_) * sizeof(float)));
        c.source = clip.samples.data();
        c.sourceSize = clip.samples.size();
        return c.chunk;
    }

    int rate_, outChannels_;
    Limiter limiter_;
    std::vector<Voice> voices_;
    std::vector<std::unique_ptr<PitchedVoice>> pitched_;  // by channel; kept, so an effect's pointer stays good
    std::unordered_map<const AudioClip*, Converted> chunks_;
    int nextId_ = 1;
    bool paused_ = false;
};

}  // namespace

namespace {

bool Exists(const char* path) { return ::access(path, F_OK) == 0; }

// Without SDL_AUDIODRIVER, the real devices SDL knows are tried in its order, leaving out those
// that drive the sound card directly (ALSA, sndio, OSS) when the machine has none (they only
// print their failure on the console), and the file and null drivers (not devices; ask for
// them by name).
bool StartAudio(std::string& why) {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    if (forced && *forced) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        why = SDL_GetError();
        return false;
    }
    const bool card = Exists("/dev/snd") || Exists("/dev/dsp");
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        std::string name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy") continue;
        if (!card && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            // A sound server that answers but has no output still fails at open; keep trying then.
            SDL_AudioSpec want{}, got{};
            // The same settings as the Mix_OpenAudio call below, so that success here says
            // something about that one.
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
            if (dev != 0) {
                // Only the trial device is closed. The subsystem stays up on this driver, and
                // Mix_OpenAudio then uses it.
                SDL_CloseAudioDevice(dev);
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    why = card ? "no audio driver could open the sound card" : "no sound card and no sound server";
    return false;
}

}  // namespace

std::unique_ptr<MixerBackend> OpenSdlMixer(std::string& why) {
    if (!StartAudio(why)) return nullptr;
    // Float samples on the bus: voices add up without clipping, and the limiter has the last word.
    // One channel: every sound is made mono and nothing is placed left or right, so a stereo bus
    // would only carry each clip twice, in memory and through the mix. The device spreads it to
    // its speakers; one that insists on stereo gets its clips converted once each, as before.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 1, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_F32SYS || channels < 1 ||
        channels > Limiter::kMaxChannels) {
        why = "the mixer refused float samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixerBackend>(rate, channels);
}

}  // namespace eng::sdl
