#pragma once
// The build's scene list, the one place that says which scene sits at which index:
// scenes/SceneList.cpp builds the list from it, and every caller of LoadScene names an index
// from here. LoadingScreenManager::LoadScene(n) always ends in index n + 1, so callers pass one
// less than the scene they want.
#include <array>
#include <string_view>

namespace scene_index {
inline constexpr int kBoot = 0;
inline constexpr int kGarage = 1;
inline constexpr int kLoading = 2;
// The run scenes follow the loading scene to the end of the list.
inline constexpr int kFirstRun = 3;
inline constexpr int kRunScenes = 3;
inline constexpr int kCount = kFirstRun + kRunScenes;

inline constexpr std::array<std::string_view, kCount> kNames = {"Boot", "MainMenu", "Loading",
                                                               "Level1", "Level2", "Level3"};

inline constexpr bool IsRunScene(int index) { return index >= kFirstRun && index < kCount; }
}  // namespace scene_index

namespace scene_index {
// What LoadingScreenManager::LoadScene is given to end in `scene` (it goes on to the index after
// the one it is given).
inline constexpr int LoadingTo(int scene) { return scene - 1; }
}  // namespace scene_index
