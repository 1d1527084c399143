#pragma once
// The loading screen: every change between the garage and a run passes through it. LoadScene(n)
// remembers n and opens the loading scene; that scene picks a colour and a background (kept in
// the profile's loadingID, so the run can fade in from the same picture), runs a short fake
// progress, then loads scene n + 1 in the background and lets it take over.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/core/Math.h"
#include "platform/core/Scenes.h"
#include "platform/ui/UI.h"

namespace eng {
struct Picture;
}

class LoadingScreenManager : public eng::Behaviour {
public:
    eng::Color C1 = eng::Color::White();
    eng::Color C2 = eng::Color::White();
    eng::Color C3 = eng::Color::White();
    eng::Image* BG = nullptr;
    std::vector<const eng::Picture*> backgrounds;
    eng::Text* ProgressText = nullptr;
    eng::Image* ProgressImg = nullptr;

private:
    eng::AsyncLoad* operation = nullptr;

public:
    // The loading screen's pictures; the one shown is the player's `loadingID`.
    static constexpr int kBackgrounds = 3;
    static inline int sceneToLoad = -1;
    float progress_amount = 0.f;
    float progress_range = 0.f;

    // The one way to change between garage and runs: ends in scene index levelNum + 1.
    static void LoadScene(int levelNum);

    void Awake() override;
    void Update() override;
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(BG, "BG");
        w.NeedAll(backgrounds, "backgrounds");
        w.Need(ProgressText, "ProgressText");
        w.Need(ProgressImg, "ProgressImg");
    }

    // The colour the fill was given and the background shown (for tools and tests).
    int colourIndex() const { return colourIndex_; }

private:
    bool Check = false;

    eng::Routine LoadAsync(int levelNum);
    void StartOperation(int levelNum);
    // sceneToLoad, or the garage's when sceneToLoad + 1 names no scene the loading screen can
    // open (itself, or an index past the list).
    int CheckedLevel(int levelNum) const;
    void ShowPercent(float progress);

    int colourIndex_ = -1;
    int shownPercent_ = -1;  // the number in ProgressText; its text is rebuilt only when it changes
};
