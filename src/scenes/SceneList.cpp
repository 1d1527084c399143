#include "scenes/SceneList.h"

#include "boot/SceneIndex.h"
#include "scenes/BootScene.h"
#include "scenes/GarageScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/RunScene.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList() {
    namespace si = scene_index;
    std::vector<eng::SceneDef> list;
    auto name = [](int index) { return std::string(si::kNames[static_cast<std::size_t>(index)]); };
    list.push_back(eng::SceneDef{name(si::kBoot), BuildBootScene, nullptr});
    list.push_back(eng::SceneDef{name(si::kGarage), [](eng::World& w) { BuildGarageScene(w); }, nullptr});
    list.push_back(eng::SceneDef{name(si::kLoading), BuildLoadingScene, nullptr});
    for (int index = si::kFirstRun; index < si::kCount; ++index)
        list.push_back(eng::SceneDef{name(index), [index](eng::World& w) { BuildRunScene(w, index); }, nullptr});
    return list;
}

}  // namespace scenes
