/*
 * Gives profile tests an engine on a temporary data directory and a way to build a profile object
 * in its world. Restart swaps the engine but keeps the directory, so what one engine stored is
 * there for the next. MakeProfile only assembles the objects: its values are in place before the
 * first frame starts the component, which is when a stored record can replace them.
 */
#pragma once
// A profile object as the scenes hold it (profile on the root, sound manager on child 0 with its
// template child), started by hand, and restarts of the "process" on the same data directory.
#include <string>

#include "audio/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "profile/comunication.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace testing_support {

// Values given to the component before it starts. Tests compare with these defaults to tell a
// configured value from a loaded one.
struct ProfileValues {
    int playerLevel = 1;
    int qualityLevel = 1;
    int missionGems = 10;
    int missionOvertakes = 3;
    float missionArmour = 0.25f;
    int loadingID = 0;
    float MasterVolume = 1.f;
    bool isVibration = true;
    int gems = 100;
    int fuel = 11;
};

class ProfileTest : public EngineTest {
protected:
    ProfileTest() { Restart(); }

    void Restart() {
        // The old engine goes first, so the two never work on the data directory at the same time.
        // Pointers into the old world are dead after this.
        engine.reset();
        eng::EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(cfg);
    }

    // Builds a profile object (not yet started: call Frames(1)).
    comunication* MakeProfile(const ProfileValues& v = {}, const char* name = "InfoControl") {
        world().BeginBuild();
        eng::SceneObject* root = world().CreateObject(name);
        auto* p = root->AddComponent<comunication>();
        p->playerLevel = v.playerLevel;
        p->qualityLevel = v.qualityLevel;
        p->missionGems = v.missionGems;
        p->missionOvertakes = v.missionOvertakes;
        p->missionArmour = v.missionArmour;
        p->loadingID = v.loadingID;
        p->MasterVolume = v.MasterVolume;
        p->isVibration = v.isVibration;
        p->totalGemCount = v.gems;
        p->totalFuelCount = v.fuel;
        p->lastPlayTimeDate = "1/1/2024 12:00:00 AM";
        p->rewardAdTimeDate = "1/1/2024 12:00:00 AM";
        eng::SceneObject* soundObj = world().CreateObject("SoundManager", root->transform());
        auto* sm = soundObj->AddComponent<SoundManager>();
        sm->musicAudio = soundObj->AddComponent<eng::AudioSource>();
        sm->sfxAudio = soundObj->AddComponent<eng::AudioSource>();
        world().Instantiate(TemporarySound(), soundObj->transform());
        world().EndBuild();
        return p;
    }

    // The static is built on the first call and lives until the program ends, so the returned
    // reference stays valid across restarts.
    static const eng::Template& TemporarySound() {
        static const eng::Template t{"TemporarySound", [](eng::SceneObject& root) {
                                         root.AddComponent<eng::AudioSource>();
                                     }};
        return t;
    }

    TempDir dir;
};

}  // namespace testing_support
