#pragma once
// Where the scenes of the boot flow sit in the build's scene list. LoadingScreenManager::LoadScene(n)
// always ends in index n + 1, so callers pass one less than the scene they want.
namespace scene_index {
inline constexpr int kBoot = 0;
inline constexpr int kGarage = 1;
inline constexpr int kLoading = 2;
}  // namespace scene_index
