#include "audio/SoundManager.h"

#include "audio/GameTimeSound.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "profile/comunication.h"

namespace {

using eng::HapticKind;

constexpr float kMusicShare = 0.25f;  // music plays under the effects
constexpr float kChainStepSemitones = 2.f;
constexpr int kChainTopStep = 6;  // the seventh pass of a chain is an octave up; later ones stay there

// A scene without a live profile (a bare test fixture) gives no pulses.
bool VibrationOn() { return comunication::InfoControl && comunication::InfoControl->isVibration; }

void Pulse(HapticKind kind) {
    if (VibrationOn()) eng::Haptics::Pulse(kind);
}

}  // namespace

const std::vector<SoundManager::Effect>& SoundManager::Effects() {
    // Clips are held as member pointers, so one table serves any instance and sees clips assigned
    // later. "close" and "overtake" share a clip and differ only in the pulse.
    static const std::vector<Effect> table = {
        {"hit", &SoundManager::hit_sfx, HapticKind::MediumImpact},
        {"fuel", &SoundManager::fuel_sfx, std::nullopt},
        {"win", &SoundManager::win_sfx, HapticKind::Success},
        {"select", &SoundManager::select_sfx, HapticKind::Selection},
        {"powerup", &SoundManager::powerUp_sfx, HapticKind::SoftImpact},
        {"fail", &SoundManager::fail_sfx, HapticKind::Warning},
        {"close", &SoundManager::closePass_sfx, std::nullopt},
        {"overtake", &SoundManager::closePass_sfx, HapticKind::SoftImpact},
        {"success", &SoundManager::success_sfx, HapticKind::Success},
        {"click", &SoundManager::click_sfx, HapticKind::SoftImpact},
        {"start", &SoundManager::start_sfx, std::nullopt},
        {"pickup", &SoundManager::pickUp_sfx, HapticKind::SoftImpact},
        {"pause", &SoundManager::pause_sfx, HapticKind::SoftImpact},
        {"timmer", &SoundManager::timmer_sfx, HapticKind::Warning},
        {"garage", &SoundManager::garage_sfx, HapticKind::SoftImpact},
        {"shop", &SoundManager::shop_sfx, HapticKind::SoftImpact},
        {"lose", &SoundManager::lose_sfx, HapticKind::Failure},
    };
    return table;
}

const SoundManager::Effect* SoundManager::FindEffect(std::string_view sName) {
    for (const Effect& e : Effects())
        if (e.name == sName) return &e;
    return nullptr;
}

void SoundManager::PlayMusic(bool isMainMenu) {
    const std::vector<const eng::AudioClip*>& tracks = isMainMenu ? mainMenuClips : gamePlayClips;
    if (tracks.empty() || !musicAudio) return;  // a scene set-up fault; nothing to play
    // A scene's preparation makes only the tune it picked for this visit; with every tune made
    // (or none) the pick is made here. The draw is made either way: a recorded run replays the
    // game's random sequence from its seed, and must find it as it always was.
    const int drawn = eng::Random::Range(0, static_cast<int>(tracks.size()));
    std::size_t made = 0, firstMade = 0;
    for (std::size_t t = tracks.size(); t-- > 0;)
        if (tracks[t] && !tracks[t]->samples.empty()) ++made, firstMade = t;
    i = made > 0 && made < tracks.size() ? static_cast<int>(firstMade) : drawn;
    musicAudio->clip = tracks[i];
    musicAudio->volume = comunication::LiveMasterVolume() * kMusicShare;
    musicAudio->Play();
}

void SoundManager::PlaySFX(std::string_view sName) {
    if (const Effect* e = FindEffect(sName)) {
        if (sfxAudio) sfxAudio->clip = this->*(e->clip);
        if (e->pulse) Pulse(*e->pulse);
    }
    // An unknown name replays whatever the channel last held.
    if (!sfxAudio) return;
    sfxAudio->volume = comunication::LiveMasterVolume();
    sfxAudio->pitch = 1.f;  // a chain's whoosh may have left it raised
    sfxAudio->Play();
}

float SoundManager::ChainPitch(int chain) {
    const int step = std::clamp(chain - 1, 0, kChainTopStep);
    return std::exp2(kChainStepSemitones * static_cast<float>(step) / 12.f);
}

void SoundManager::PlayChainWhoosh(int chain) {
    if (!sfxAudio) return;
    sfxAudio->clip = closePass_sfx;
    sfxAudio->volume = comunication::LiveMasterVolume();
    sfxAudio->pitch = ChainPitch(chain);
    sfxAudio->Play();
}

eng::AudioSource* SoundManager::SpawnTemporarySource() {
    eng::SceneObject* prototype = object()->child(0);
    if (!prototype) return nullptr;
    eng::SceneObject* copy = object()->world().Instantiate(*prototype);
    if (!copy) return nullptr;
    eng::AudioSource* src = copy->GetComponent<eng::AudioSource>();
    // A copy without a source is useless and the caller gets only nullptr, so it must be destroyed
    // here. On success the caller has to schedule the destruction.
    if (!src) object()->world().Destroy(copy);
    return src;
}

void SoundManager::CreateWinnerSFX() {
    eng::AudioSource* src = SpawnTemporarySource();
    if (!src) return;
    src->volume = comunication::LiveMasterVolume();
    src->clip = win_sfx;
    Pulse(HapticKind::Success);
    src->Play();
    object()->world().Destroy(src->object(), win_sfx ? win_sfx->length() : 0.f);
}

void SoundManager::CreateTimmerSFX(float timmer) {
    eng::AudioSource* src = SpawnTemporarySource();
    if (!src) return;
    src->playOnAwake = false;
    src->loop = true;
    src->volume = comunication::LiveMasterVolume();
    src->clip = timmer_sfx;
    // The tick counts game time down: it is silent while the run stands still.
    src->object()->AddComponent<GameTimeSound>()->source = src;
    Pulse(HapticKind::Warning);
    src->Play();
    object()->world().Destroy(src->object(), timmer);
}

void SoundManager::StopTimmerSFX() {
    eng::World& world = object()->world();
    for (const auto& o : world.objects()) {
        if (o->destroyRequested()) continue;
        // GameTimeSound is the only mark of a timer tick here, so giving the component to another
        // object would make this destroy that object too.
        if (GameTimeSound* tick = o->GetComponent<GameTimeSound>()) {
            if (tick->source) tick->source->Stop();
            world.Destroy(o.get());
        }
    }
}

void SoundManager::Inspect(eng::Inspector& out) const {
    out.Field("musicIndex", i);
    out.Field("music", musicAudio && musicAudio->clip ? std::string_view(musicAudio->clip->name) : "");
    out.Field("sfx", sfxAudio && sfxAudio->clip ? std::string_view(sfxAudio->clip->name) : "");
}
