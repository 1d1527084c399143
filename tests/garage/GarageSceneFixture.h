#pragma once
// The garage scene of the build list in a fresh engine. The profile and the preferences store
// can be set up between Load() and Start(): nothing has started before the first frame.
#include <string>

#include "audio/SoundManager.h"
#include "garage/MainMenuGarage.h"
#include "garage/Stage_Controller.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "profile/comunication.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GarageSceneTest : public EngineTest {
protected:
    comunication* Load() {
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(1);
        profile = world().FindObjectOfType<comunication>();
        garage = world().FindObjectOfType<MainMenuGarage>();
        stage = world().FindObjectOfType<Stage_Controller>();
        return profile;
    }
    void Start() { Frames(1); }

    static eng::SceneObject* At(eng::SceneObject* root, std::initializer_list<int> path) {
        for (int i : path) root = root ? root->child(i) : nullptr;
        return root;
    }
    static eng::Text* TextAt(eng::SceneObject* root, std::initializer_list<int> path) {
        eng::SceneObject* o = At(root, path);
        return o ? o->GetComponent<eng::Text>() : nullptr;
    }
    static bool Shown(const eng::SceneObject* o) { return o && o->activeSelf(); }

    // The name of the effect the sound manager last put on its effect channel ("" for none).
    // ForgetSound() clears it, so a check after an action sees only what the action played.
    std::string LastSound() const {
        SoundManager* sm = profile->audioMgr;
        if (!sm || !sm->sfxAudio || !sm->sfxAudio->clip) return "";
        for (const SoundManager::Effect& e : SoundManager::Effects())
            if (sm->*e.clip == sm->sfxAudio->clip) return std::string(e.name);
        return "?";
    }
    void ForgetSound() {
        if (profile->audioMgr && profile->audioMgr->sfxAudio) profile->audioMgr->sfxAudio->clip = nullptr;
    }

    // The car the turntable shows (its one child that is not on its way out), or nullptr.
    eng::SceneObject* ShownCar() const {
        eng::SceneObject* shown = nullptr;
        for (eng::Transform* t : stage->transform()->children())
            if (!t->object()->destroyRequested()) shown = t->object();
        return shown;
    }
    int LiveTurntableChildren() const {
        int n = 0;
        for (eng::Transform* t : stage->transform()->children()) n += t->object()->destroyRequested() ? 0 : 1;
        return n;
    }

    comunication* profile = nullptr;
    MainMenuGarage* garage = nullptr;
    Stage_Controller* stage = nullptr;
};

}  // namespace testing_support
