#include "scenes/SceneList.h"

#include "scenes/BootScene.h"
#include "scenes/GarageScene.h"
#include "scenes/GarageSceneSettings.h"
#include "scenes/LoadingScene.h"
#include "scenes/RunScene.h"
#include "scenes/RunSceneSettings.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList() {
    std::vector<eng::SceneDef> list;
    list.push_back(eng::SceneDef{"Boot", BuildBootScene, nullptr});
    list.push_back(eng::SceneDef{std::string(garage_settings::kSceneName), [](eng::World& w) { BuildGarageScene(w); }, nullptr});
    list.push_back(eng::SceneDef{"Loading", BuildLoadingScene, nullptr});
    for (std::size_t i = 0; i < run_settings::kSceneNames.size(); ++i) {
        const int index = run_settings::kFirstRunScene + static_cast<int>(i);
        list.push_back(eng::SceneDef{std::string(run_settings::kSceneNames[i]),
                                     [index](eng::World& w) { BuildRunScene(w, index); }, nullptr});
    }
    return list;
}

}  // namespace scenes
