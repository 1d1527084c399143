#include "scenes/SceneList.h"

#include "scenes/RunScene.h"
#include "scenes/RunSceneSettings.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList() {
    std::vector<eng::SceneDef> list;
    // Boot, garage and loading scenes are still empty.
    for (const char* name : {"Boot", "MainMenu", "Loading"}) list.push_back(eng::SceneDef{name, nullptr, nullptr});
    for (std::size_t i = 0; i < run_settings::kSceneNames.size(); ++i) {
        const int index = run_settings::kFirstRunScene + static_cast<int>(i);
        list.push_back(eng::SceneDef{std::string(run_settings::kSceneNames[i]),
                                     [index](eng::World& w) { BuildRunScene(w, index); }, nullptr});
    }
    return list;
}

}  // namespace scenes
