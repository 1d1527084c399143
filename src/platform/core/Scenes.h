#pragma once
// The build's scene list and scene changes. A scene is a builder by index; a change replaces
// every object that does not survive scene changes, at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;

enum class LoadSceneMode { Single, Additive };
const char* LoadSceneModeName(LoadSceneMode mode);  // "Single" / "Additive"

enum class LoadPriority { Low, BelowNormal, Normal, High };

struct SceneDef {
    std::string name;
    std::function<void(World&)> build;
    // Real work to do before the scene can be built (meshes, clips...), one job per frame of
    // a background load; a plain load runs them all at once.
    std::function<void(std::vector<std::function<void()>>& jobs)> prepare;
};

// Handle of a background load. Progress counts the preparation jobs done (up to 0.9 while
// activation is held, as the jobs are all the work there is); 1 and done once the scene is in.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int index_ = -1;
    std::vector<std::function<void()>> jobs_;
    std::size_t next_ = 0;
    float progress_ = 0.f;
    bool done_ = false;
};

class SceneManager {
public:
    using LoadedFn = std::function<void(const std::string& name, int index, LoadSceneMode mode)>;

    explicit SceneManager(World& world) : world_(world) {}

    void SetBuildList(std::vector<SceneDef> scenes) { scenes_ = std::move(scenes); }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneDef* Scene(int index) const;

    // Replace the scene at the end of this frame. An index outside the list logs an error.
    void LoadScene(int index);
    // Start a background load; the returned handle stays valid until the next one starts.
    AsyncLoad* LoadSceneAsync(int index);
    // Build a scene now (start-up and tests).
    void LoadImmediately(int index);

    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    LoadPriority backgroundLoadingPriority = LoadPriority::Normal;

    void AddSceneLoaded(const void* owner, LoadedFn fn);
    void RemoveSceneLoaded(const void* owner);

    // Frame phase 6: background work, then a pending change.
    void EndFrame();
    bool changePending() const { return pendingIndex_ >= 0; }

private:
    void Switch(int index);

    World& world_;
    std::vector<SceneDef> scenes_;
    std::vector<std::pair<const void*, LoadedFn>> loaded_;
    std::unique_ptr<AsyncLoad> async_;
    int activeIndex_ = -1;
    std::string activeName_;
    int pendingIndex_ = -1;
};

}  // namespace eng
