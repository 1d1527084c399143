#pragma once
// The one player of music and sound effects for the whole game, and the haptic pulses that go
// with its effects. It lives on the profile's first child, so it survives every scene change.
// Its own first child is the template copied for each temporary sound (winner jingle, timer).
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/haptics/Haptics.h"

class SoundManager : public eng::Behaviour {
public:
    eng::AudioSource* musicAudio = nullptr;
    eng::AudioSource* sfxAudio = nullptr;
    std::vector<const eng::AudioClip*> mainMenuClips;
    std::vector<const eng::AudioClip*> gamePlayClips;
    const eng::AudioClip* click_sfx = nullptr;
    const eng::AudioClip* close_sfx = nullptr;
    const eng::AudioClip* select_sfx = nullptr;
    const eng::AudioClip* success_sfx = nullptr;
    const eng::AudioClip* fail_sfx = nullptr;
    const eng::AudioClip* fuel_sfx = nullptr;
    const eng::AudioClip* pause_sfx = nullptr;
    const eng::AudioClip* win_sfx = nullptr;
    const eng::AudioClip* lose_sfx = nullptr;
    const eng::AudioClip* garage_sfx = nullptr;
    const eng::AudioClip* shop_sfx = nullptr;
    const eng::AudioClip* start_sfx = nullptr;
    const eng::AudioClip* hit_sfx = nullptr;
    const eng::AudioClip* closePass_sfx = nullptr;
    const eng::AudioClip* pickUp_sfx = nullptr;
    const eng::AudioClip* carSkid_sfx = nullptr;
    const eng::AudioClip* powerUp_sfx = nullptr;
    const eng::AudioClip* timmer_sfx = nullptr;

    // One row of the effect table: a name, the clip field it plays and its pulse, if any.
    struct Effect {
        std::string_view name;
        const eng::AudioClip* SoundManager::*clip;
        std::optional<eng::HapticKind> pulse;
    };
    static const std::vector<Effect>& Effects();
    // The row for a name (exact, case-sensitive), or nullptr.
    static const Effect* FindEffect(std::string_view sName);

    void PlayMusic(bool isMainMenu);
    void PlaySFX(std::string_view sName);
    // The close-pass whoosh on the effect channel for the n-th pass of a chain of close passes:
    // as recorded for the first, a whole tone higher for each pass after it, up to an octave.
    // No pulse: the pass's own "overtake" gives it. Cuts off the effect playing, as PlaySFX does.
    void PlayChainWhoosh(int chain);
    static float ChainPitch(int chain);
    void CreateWinnerSFX();
    void CreateTimmerSFX(float timmer);
    // Ends every timer tick still playing (its power-up ended early, or the run did).
    void StopTimmerSFX();

    int musicIndex() const { return i; }
    void Inspect(eng::Inspector& out) const override;
    // The clips may arrive later, from the scene's preparation; the two channels may not.
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(musicAudio, "musicAudio");
        w.Need(sfxAudio, "sfxAudio");
    }

private:
    // A fresh copy of the first child, outside any parent, with its sound source; or nullptr.
    eng::AudioSource* SpawnTemporarySource();

    int i = 0;
};
