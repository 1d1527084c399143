/*
 * Holds the list of scene definitions and moves the world from one scene to the next. LoadScene
 * and LoadSceneAsync record a request, and EndFrame carries it out at the end of a frame;
 * LoadImmediately does not wait for that. Each route runs the scene's preparation jobs and ends in
 * Switch, which unloads the old scene, builds the new one and then calls the registered listeners.
 */
#include "platform/core/Scenes.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace eng {

const char* LoadSceneModeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "Single" : "Additive";
}

const SceneDef* SceneManager::Scene(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return &scenes_[index];
}

void SceneManager::LoadScene(int index) {
    if (!Scene(index)) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        return;
    }
    // Only the index is kept, so a later request in the same frame replaces this one.
    pendingIndex_ = index;
}

AsyncLoad* SceneManager::LoadSceneAsync(int index) {
    async_ = std::make_unique<AsyncLoad>();
    async_->index_ = index;
    if (const SceneDef* def = Scene(index)) {
        // prepare only fills the job list here; EndFrame runs the jobs.
        if (def->prepare) def->prepare(async_->jobs_);
    } else {
        // No scene behind the index: the load never finishes, as the caller asked for nothing real.
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        // EndFrame skips a negative index, so progress stays at 0.
        async_->index_ = -1;
    }
    return async_.get();
}

void SceneManager::LoadImmediately(int index) {
    if (!Scene(index)) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(sceneCount()) + " scenes)");
        return;
    }
    std::vector<std::function<void()>> jobs;
    if (scenes_[index].prepare) scenes_[index].prepare(jobs);
    for (auto& j : jobs) j();
    Switch(index);
}

void SceneManager::AddSceneLoaded(const void* owner, LoadedFn fn) { loaded_.emplace_back(owner, std::move(fn)); }

void SceneManager::RemoveSceneLoaded(const void* owner) {
    loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), [&](auto& p) { return p.first == owner; }),
                  loaded_.end());
}

void SceneManager::EndFrame() {
    if (async_ && !async_->done_ && async_->index_ >= 0) {
        AsyncLoad& op = *async_;
        // At High, 10 jobs take three frames (4, 4, 2); at the other priorities they take ten.
        int budget = backgroundLoadingPriority == LoadPriority::High ? 4 : 1;
        while (budget-- > 0 && op.next_ < op.jobs_.size()) op.jobs_[op.next_++]();
        std::size_t total = op.jobs_.size();
        // 3 of 10 jobs done gives 0.27; an empty list would divide by zero, so it goes straight to
        // 0.9.
        op.progress_ = total == 0 ? 0.9f : 0.9f * static_cast<float>(op.next_) / static_cast<float>(total);
        if (op.next_ >= total && op.allowSceneActivation && pendingIndex_ < 0) {
            // Copied and marked done before Switch, because a scene build or a listener may call
            // LoadSceneAsync, which frees op.
            int index = op.index_;
            op.progress_ = 1.f;
            op.done_ = true;
            Switch(index);
            return;
        }
    }
    if (pendingIndex_ >= 0) {
        int index = pendingIndex_;
        if (const SceneDef* def = Scene(index); def && def->prepare) {
            std::vector<std::function<void()>> jobs;
            def->prepare(jobs);
            for (auto& j : jobs) j();
        }
        Switch(index);
    }
}

void SceneManager::Switch(int index) {
    // Cleared first, so a LoadScene made during the unload, the build or a listener survives for
    // the next EndFrame.
    pendingIndex_ = -1;
    world_.UnloadScene();
    activeIndex_ = index;
    activeName_ = scenes_[index].name;
    world_.BeginBuild();
    if (scenes_[index].build) scenes_[index].build(world_);
    world_.EndBuild();
    // Copy: a handler may register or unregister others.
    auto handlers = loaded_;
    for (auto& [owner, fn] : handlers) fn(activeName_, index, LoadSceneMode::Single);
}

}  // namespace eng
