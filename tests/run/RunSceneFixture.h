#pragma once
// A run scene of the build list, loaded into a fresh engine; the profile of the scene can be
// set up before its first frame (nothing has started yet then).
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "run/GameController.h"
#include "run/Level_Generator.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

namespace testing_support {

class RunSceneTest : public EngineTest {
protected:
    // Builds scene `index`; returns the scene's profile, not yet started.
    comunication* Load(int index) {
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(index);
        profile = world().FindObjectOfType<comunication>();
        gc = world().FindObjectOfType<GameController>();
        return profile;
    }
    // The first frame: everything starts.
    void Start() { Frames(1); }

    eng::Text* Label(eng::SceneObject* obj) { return obj ? obj->GetComponent<eng::Text>() : nullptr; }
    eng::SceneObject* Find(const std::string& name) { return world().Find(name); }
    Level_Generator* generator() { return gc->GetComponent<Level_Generator>(); }

    comunication* profile = nullptr;
    GameController* gc = nullptr;
};

}  // namespace testing_support
