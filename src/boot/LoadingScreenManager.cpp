#include "boot/LoadingScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boot/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/core/StaticReset.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace {
// A scene number left by the last engine (a test, say) must not steer the next one.
const eng::StaticReset resetSceneToLoad([] { LoadingScreenManager::sceneToLoad = -1; });


constexpr float kFakeStep = 0.008f;  // per frame, not per second: the fake run is a frame count
constexpr float kFakeRangeMin = 0.3f;
constexpr float kFakeRangeMax = 0.5f;
constexpr int kColours = 3;

// Equal within a relative tolerance: the real progress is a float fraction of jobs done, and
// the label is only rebuilt when it has really moved.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void LoadingScreenManager::LoadScene(int levelNum) {
    eng::SceneManager& scenes = eng::Engine::Current().scenes();
    scenes.backgroundLoadingPriority = eng::LoadPriority::High;
    sceneToLoad = levelNum;
    eng::Log::Info("Load Level" + numtext::Num(levelNum));
    scenes.LoadScene(scene_index::kLoading);
}

// Chosen on waking, not in Start: a scene is drawn once in the frame it is built, before its
// Starts run, and that frame must already show the picture and colour the screen keeps.
void LoadingScreenManager::Awake() {
    const eng::Color* colours[kColours] = {&C1, &C2, &C3};
    colourIndex_ = eng::Random::Range(0, kColours);
    if (ProgressImg) ProgressImg->color = *colours[colourIndex_];

    Check = true;
    progress_amount = 0.f;
    progress_range = eng::Random::Range(kFakeRangeMin, kFakeRangeMax);

    const int id = eng::Random::Range(0, kBackgrounds);
    if (comunication* profile = comunication::InfoControl) profile->loadingID = id;
    if (BG && id < static_cast<int>(backgrounds.size())) BG->sprite = backgrounds[static_cast<std::size_t>(id)];
}

void LoadingScreenManager::Update() {
    if (!Check) return;
    if (progress_amount < progress_range) {
        progress_amount += kFakeStep;
        if (ProgressImg) ProgressImg->SetFill(progress_amount);
        ShowPercent(progress_amount);
        return;
    }
    eng::Log::Info("<== Scene To Load : " + numtext::Num(sceneToLoad) + " ==>");
    StartRoutine(LoadAsync(CheckedLevel(sceneToLoad)));
    Check = false;
}

int LoadingScreenManager::CheckedLevel(int levelNum) const {
    const int target = levelNum + 1;
    const eng::SceneManager& scenes = eng::Engine::Current().scenes();
    // Loading the loading scene would only start it over, and an index past the list never
    // loads: either way the player would be stuck here, so the garage opens instead.
    if (target == scene_index::kLoading || !scenes.Scene(target)) {
        eng::Log::Error("The loading screen cannot open scene " + numtext::Num(target) + " (asked for with " +
                        numtext::Num(levelNum) + "); opening the garage instead");
        return scene_index::kGarage - 1;
    }
    return levelNum;
}

eng::Routine LoadingScreenManager::LoadAsync(int levelNum) {
    if (ProgressImg) ProgressImg->SetFill(progress_amount);
    co_await eng::NextFrame{};

    StartOperation(levelNum + 1);
    operation->allowSceneActivation = true;
    float lastProgress = 0.f;
    while (true) {
        if (operation->isDone()) {
            if (ProgressImg) ProgressImg->SetFill(1.f);
            co_return;
        }
        const float progress = operation->progress();
        if (!Approximately(progress, lastProgress)) {
            if (ProgressImg) ProgressImg->SetFill(progress);
            lastProgress = progress;
            ShowPercent(progress);
        }
        co_await eng::NextFrame{};
    }
}

void LoadingScreenManager::StartOperation(int levelNum) {
    eng::SceneManager& scenes = eng::Engine::Current().scenes();
    scenes.backgroundLoadingPriority = eng::LoadPriority::Normal;
    operation = scenes.LoadSceneAsync(levelNum);
    operation->allowSceneActivation = false;
}

void LoadingScreenManager::ShowPercent(float progress) {
    const int percent = static_cast<int>(std::lround(static_cast<double>(progress * 100.f)));
    if (percent == shownPercent_ || !ProgressText) return;
    shownPercent_ = percent;
    ProgressText->SetText(numtext::Num(percent) + "%");
}

void LoadingScreenManager::Inspect(eng::Inspector& out) const {
    out.Field("sceneToLoad", sceneToLoad);
    out.Field("progress_amount", progress_amount);
    out.Field("progress_range", progress_range);
    out.Field("Check", Check);
    out.Field("colour", colourIndex_);
    out.Field("loading", operation != nullptr);
}
