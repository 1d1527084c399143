/*
 * Builds the loading screen's objects in code: a canvas holding the backdrop, label, bar,
 * percentage and notice strip, then a separate object with the manager. The widgets come first
 * because the manager is handed pointers to the backdrop, bar and percentage text. The first
 * picture, the first colour and 0 percent form the starting look.
 */
#include "scenes/LoadingScene.h"

#include "boot/LoadingScreenManager.h"
#include "content/Pictures.h"
#include "scenes/BootSceneSettings.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace bs = boot_settings;
using ui::Rect;

void BuildLoadingScene(eng::World& w) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectTransform>();

    // The same three pictures the run's fader holds, so the run fades in from the one shown.
    eng::Image* bg = ui::Picture(w, canvas, "Background", Rect::Fill(), &art.loading[0]);
    const eng::Vec2 bottom{0.5f, 0.f};
    ui::Label(w, canvas, "LoadingLabel", Rect::At(bottom, {0.f, bs::kBarBottom + 135.f}, {800.f, 80.f}),
              bs::kLoadingLabel, bs::kLoadingLabelSize, bs::kTextColour, true);
    ui::Picture(w, canvas, "BarBack", Rect::At(bottom, {0.f, bs::kBarBottom}, bs::kBarSize), &art.white,
                bs::kBarBackColour);
    // Shares its rectangle with BarBack, so the fill lines up with its track; the two must be
    // moved or resized together.
    eng::Image* bar = ui::FilledBar(w, canvas, "ProgressBar", Rect::At(bottom, {0.f, bs::kBarBottom}, bs::kBarSize),
                                    &art.white, bs::kLoadingColours[0], 0.f);
    eng::Text* percent = ui::Label(w, canvas, "ProgressText",
                                   Rect::At(bottom, {0.f, bs::kBarBottom + 55.f}, {400.f, 60.f}), "0%",
                                   bs::kPercentSize, bs::kTextColour, true);

    ui::NoticeSlot(w, canvas, 40.f, {1200.f, 500.f});

    auto* lsm = w.CreateObject("LoadingScreen")->AddComponent<LoadingScreenManager>();
    lsm->C1 = bs::kLoadingColours[0];
    lsm->C2 = bs::kLoadingColours[1];
    lsm->C3 = bs::kLoadingColours[2];
    lsm->BG = bg;
    // The loop variable must stay a reference: its address is stored, and a copy's would dangle
    // after each pass.
    for (const eng::Picture& p : art.loading) lsm->backgrounds.push_back(&p);
    lsm->ProgressText = percent;
    lsm->ProgressImg = bar;
}

}  // namespace scenes
