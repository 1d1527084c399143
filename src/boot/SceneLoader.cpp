/*
 * Start sets one delayed call that swaps the boot scene for the garage.
 */
#include "boot/SceneLoader.h"

#include "boot/SceneIndex.h"
#include "platform/core/Engine.h"

void SceneLoader::Start() {
    Invoke("SceneLoad", kSplashSeconds, [this] { SceneLoad(); });
}

void SceneLoader::SceneLoad() { eng::Engine::Current().scenes().LoadScene(scene_index::kGarage); }
