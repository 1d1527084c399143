#include "scenes/SceneList.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList() {
    std::vector<eng::SceneDef> list;
    for (const char* name : {"Boot", "MainMenu", "Loading", "Level1", "Level2", "Level3"})
        list.push_back(eng::SceneDef{name, nullptr, nullptr});
    return list;
}

}  // namespace scenes
