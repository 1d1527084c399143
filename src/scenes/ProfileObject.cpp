/*
 * Builds the object tree that carries a player's profile: a root with the starting values, a child
 * with the sound manager and its two audio sources, and below that a copy of the temporary-sound
 * template. The values come from the profile settings and the clips from the shared sound slots.
 * Position matters as well as content, since the sound manager is expected as the root's child 0.
 */
#include "scenes/ProfileObject.h"

#include "audio/SoundManager.h"
#include "content/SoundClips.h"
#include "platform/audio/Audio.h"
#include "platform/core/Template.h"
#include "profile/comunication.h"
#include "scenes/ProfileSettings.h"

namespace scenes {
namespace {

namespace ps = profile_settings;

// The object copied for each temporary sound: a silent, non-looping sound source.
const eng::Template& TemporarySoundTemplate() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid across scenes.
    static const eng::Template t{"TemporarySound", [](eng::SceneObject& root) {
                                     auto* src = root.AddComponent<eng::AudioSource>();
                                     src->playOnAwake = false;
                                     src->loop = false;
                                 }};
    return t;
}

void WireSounds(SoundManager& sm) {
    const content::SoundClips& k = content::SoundSlots();
    // The loop variable has to stay a reference: the manager keeps the address, and a by-value
    // copy would be gone after each pass. Clips are appended, so a second call on the same manager
    // would list each track twice.
    for (const auto& c : k.garageMusic) sm.mainMenuClips.push_back(&c);
    for (const auto& c : k.runMusic) sm.gamePlayClips.push_back(&c);
    sm.click_sfx = &k.click;
    sm.close_sfx = &k.close;
    sm.select_sfx = &k.select;
    sm.success_sfx = &k.success;
    sm.fail_sfx = &k.fail;
    sm.fuel_sfx = &k.fuel;
    sm.pause_sfx = &k.pause;
    sm.win_sfx = &k.win;
    sm.lose_sfx = &k.lose;
    sm.garage_sfx = &k.garage;
    sm.shop_sfx = &k.shop;
    sm.start_sfx = &k.start;
    sm.hit_sfx = &k.hit;
    sm.closePass_sfx = &k.closePass;
    sm.pickUp_sfx = &k.pickUp;
    sm.carSkid_sfx = &k.carSkid;
    sm.powerUp_sfx = &k.powerUp;
    sm.timmer_sfx = &k.timmer;
}

}  // namespace

comunication* BuildProfileObject(eng::World& world) {
    eng::SceneObject* root = world.CreateObject("InfoControl");
    auto* p = root->AddComponent<comunication>();
    p->loadingID = ps::kLoadingID;
    p->missionOvertakes = ps::kMissionOvertakes;
    p->missionGems = ps::kMissionGems;
    p->missionArmour = ps::kMissionArmour;
    p->playerLevel = ps::kPlayerLevel;
    p->qualityLevel = ps::kQualityLevel;
    p->MasterVolume = ps::kMasterVolume;
    p->isVibration = ps::kVibration;
    p->isTiltControl = ps::kTiltControl;
    // One value for the whole container, so another kind of power-up needs no line here.
    p->powerUpCounts.fill(ps::kEachPowerUp);
    p->totalGemCount = ps::kGems;
    p->totalFuelCount = ps::kFuel;
    p->catID = ps::kCategory;
    p->carID = ps::kCar;
    p->totalArmour = ps::kTotalArmour;
    p->lastPlayTimeDate = ps::kLastPlayTimeDate;
    p->rewardAdTimeDate = ps::kRewardAdTimeDate;

    eng::SceneObject* soundObj = world.CreateObject("SoundManager", root->transform());
    auto* sm = soundObj->AddComponent<SoundManager>();
    sm->musicAudio = soundObj->AddComponent<eng::AudioSource>();
    sm->musicAudio->loop = ps::kMusicLoops;
    sm->sfxAudio = soundObj->AddComponent<eng::AudioSource>();
    WireSounds(*sm);
    // Parented to the sound object rather than the root, which leaves the root's child order
    // alone.
    world.Instantiate(TemporarySoundTemplate(), soundObj->transform());
    return p;
}

}  // namespace scenes
