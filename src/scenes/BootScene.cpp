#include "scenes/BootScene.h"

#include "ads/AdsManager.h"
#include "boot/InternetChecker.h"
#include "boot/PrivacyPolicy.h"
#include "boot/SceneLoader.h"
#include "boot/StoreNotice.h"
#include "content/Pictures.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "scenes/BootSceneSettings.h"
#include "scenes/NoticeBand.h"
#include "scenes/ProfileObject.h"
#include "scenes/UiBuilder.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace scenes {
namespace {

namespace bs = boot_settings;
using eng::Vec2;
using ui::Rect;
using ui::anchor::kCentre;
using ui::anchor::kTop;

eng::SceneObject* NewCanvas(eng::World& w, const char* name, int sortingOrder) {
    eng::SceneObject* obj = w.CreateObject(name);
    obj->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    obj->AddComponent<eng::RectTransform>();
    return obj;
}

void BuildSplash(eng::World& w, eng::SceneObject* canvas) {
    const content::Pictures& art = content::Art();
    ui::Picture(w, canvas, "SplashBackground", Rect::Fill(), &art.loading[0]);
    ui::Picture(w, canvas, "SplashShade", Rect::Fill(), &art.white, bs::kSplashShade);
    eng::Text* title = ui::Label(w, canvas, "Title", Rect::At(kTop, {0.f, -190.f}, {1600.f, 200.f}), bs::kTitle,
                                 bs::kTitleSize, bs::kTitleColour, true);
    eng::Text* tagline = ui::Label(w, canvas, "Tagline", Rect::At(kTop, {0.f, -300.f}, {1200.f, 70.f}), bs::kTagline,
                                   bs::kTaglineSize, bs::kTextColour);
    // A small phone keeps the title and tagline in the top quarter, above the gate's panel.
    ui::Compact(title, Rect::At(kTop, {0.f, -72.f}, {1200.f, 124.f}));
    ui::Compact(tagline, Rect::At(kTop, {0.f, -160.f}, {1000.f, 50.f}));
}

void BuildPrivacyGate(eng::World& w, eng::SceneObject* canvas) {
    const content::Pictures& art = content::Art();
    eng::Image* panelImg = ui::Picture(w, canvas, "PrivacyPanel",
                                       Rect::At(kCentre, bs::kPrivacyPanelPosition, bs::kPrivacyPanelSize),
                                       &art.panel, bs::kPanelColour);
    eng::SceneObject* panel = panelImg->object();
    // Compact: a shorter panel standing on the bottom edge, its rows closer together.
    const Vec2 kBottom{0.5f, 0.f};
    const float cTop = bs::kPrivacyPanelCompactSize.y * 0.5f;
    ui::Compact(panel, Rect::At(kBottom, {0.f, cTop + 10.f}, bs::kPrivacyPanelCompactSize));
    panelImg->raycastTarget = true;  // taps on the panel stay on it
    const float top = bs::kPrivacyPanelSize.y * 0.5f;
    ui::Compact(ui::Label(w, panel, "Heading", Rect::At(kCentre, {0.f, top - 70.f}, {1000.f, 80.f}), bs::kPrivacyHeading,
                          60.f, bs::kTitleColour, true),
                Rect::At(kCentre, {0.f, cTop - 55.f}, {1000.f, 80.f}));
    ui::Compact(ui::Label(w, panel, "Body", Rect::At(kCentre, {0.f, top - 190.f}, {1000.f, 140.f}), bs::kPrivacyBody,
                          34.f, bs::kTextColour),
                Rect::At(kCentre, {0.f, cTop - 165.f}, {1000.f, 140.f}));
    ui::Compact(ui::Label(w, panel, "AgePrompt", Rect::At(kCentre, {-300.f, -14.f}, {300.f, 60.f}), bs::kAgePrompt, 38.f,
                          bs::kTextColour, false, eng::TextAnchor::MiddleLeft),
                Rect::At(kCentre, {-300.f, 0.f}, {300.f, 60.f}));
    eng::Text* ageText = ui::Label(w, panel, "AgeText", Rect::At(kCentre, {330.f, -14.f}, {160.f, 60.f}), "", 44.f,
                                   bs::kTitleColour, true);
    ui::Compact(ageText, Rect::At(kCentre, {330.f, 0.f}, {160.f, 60.f}));

    // The slider's strip is a thumb tall, though its track is drawn thin.
    eng::SceneObject* sliderObj = ui::Group(w, panel, "AgeSlider", Rect::At(kCentre, {0.f, -100.f}, {900.f, 100.f}));
    ui::Compact(sliderObj, Rect::At(kCentre, {0.f, -86.f}, {900.f, 96.f}));
    auto* slider = sliderObj->AddComponent<eng::Slider>();
    slider->minValue = bs::kAgeMin;
    slider->maxValue = bs::kAgeMax;
    slider->wholeNumbers = bs::kAgeWholeNumbers;
    slider->SetValueWithoutNotify(bs::kAgeStart);

    eng::Button* accept = ui::ButtonWithLabel(w, panel, "AcceptButton",
                                              Rect::At(kCentre, {0.f, -top + 80.f}, {420.f, 110.f}), &art.button,
                                              bs::kAcceptColour, bs::kAcceptLabel, 44.f);
    ui::Compact(accept, Rect::At(kCentre, {0.f, -cTop + 52.f}, {420.f, 100.f}));
    auto* gate = panel->AddComponent<PrivacyPolicy>();
    gate->_AgeSlider = slider;
    gate->AgeText = ageText;
    accept->AddListener("PrivacyPolicy.PrivacyAccepted", [gate] { gate->PrivacyAccepted(); });
}

// A notice in a canvas of its own that lives with its owner across scenes.
eng::SceneObject* Notice(eng::World& w, eng::SceneObject* owner, const char* name, Vec2 size, eng::Color colour,
                         std::string_view text, std::string_view hint) {
    const content::Pictures& art = content::Art();
    // Places the centre so that the upper edge is 30 units below the top of the screen: a height
    // of 150 gives y = -75 - 30 = -105.
    eng::Image* img = ui::Picture(w, owner, name, Rect::At(kTop, {0.f, -size.y * 0.5f - 30.f}, size), &art.panel,
                                  colour);
    eng::SceneObject* panel = img->object();
    // With a hint, the text moves up 22 units to make room for the hint at -36; without one it
    // sits in the middle.
    const float textY = hint.empty() ? 0.f : 22.f;
    ui::Label(w, panel, "Text", Rect::At(kCentre, {0.f, textY}, {size.x - 60.f, 60.f}), text, 42.f, bs::kTextColour,
              true);
    if (!hint.empty())
        ui::Label(w, panel, "Hint", Rect::At(kCentre, {0.f, -36.f}, {size.x - 60.f, 44.f}), hint, 28.f,
                  bs::kTextColour);
    // Only the panel is hidden. The owner stays active, so a component on it can go on running and
    // show the panel later.
    panel->SetActive(false);
    return panel;
}

// The ads manager, with the deployment's identifiers as the SDK's settings give them. Without
// settings the SDK turns adverts off with one warning and every request simply shows nothing.
eng::SceneObject* BuildAdsManager(eng::World& w) {
    eng::SceneObject* root = NewCanvas(w, "AdsManager", bs::kNoAdSortingOrder);
    auto* ads = root->AddComponent<AdsManager>();
    const eng::AdIdentifiers& ids = eng::Engine::Current().Get<eng::AdSdk>().LoadSettings().ids;
    ads->adsId = ids.appId;
    ads->adsKey = ids.appKey;
    ads->bannerId = ids.bannerId;
    ads->interstitialId = ids.interstitialId;
    ads->rewardedId = ids.rewardedId;
    ads->noAd = Notice(w, root, "NoAdNotice", bs::kNoAdSize, bs::kNoAdColour, bs::kNoAdText, {});
    return ads->noAd;
}

eng::SceneObject* BuildInternetChecker(eng::World& w) {
    eng::SceneObject* root = NewCanvas(w, "InternetChecker", bs::kNoInternetSortingOrder);
    auto* checker = root->AddComponent<InternetChecker>();
    checker->internetPanel = Notice(w, root, "NoInternetPanel", bs::kNoInternetSize, bs::kNoInternetColour,
                                    bs::kNoInternetText, bs::kNoInternetHint);
    return checker->internetPanel;
}

// The rows of the engine's notice queue, and the two persistent panels, in one band.
void BuildNoticeBand(eng::World& w, std::initializer_list<eng::SceneObject*> panels) {
    eng::SceneObject* root = NewCanvas(w, "NoticeBand", bs::kNoticeSortingOrder);
    std::vector<NoticeBand::Row> rows;
    for (int i = 0; i < bs::kNoticeRows; ++i) {
        eng::Image* plate = ui::Picture(w, root, "NoticeRow" + std::to_string(i), Rect::At(kTop, {0.f, 0.f}, bs::kNoticeRowSize),
                                        &content::Art().panel, bs::kNoticeColour);
        plate->object()->AddComponent<eng::Button>();
        ui::Label(w, plate->object(), "Text", Rect::At(kCentre, {0.f, 0.f}, {bs::kNoticeRowSize.x - 40.f, bs::kNoticeRowSize.y}),
                  "", bs::kNoticeTextSize, bs::kTextColour, true);
        rows.push_back({plate->object(), bs::kNoticeRowSize.x, bs::kNoticeRowSize.y});
    }
    auto* band = root->AddComponent<NoticeBand>();
    band->rows = std::move(rows);
    for (eng::SceneObject* p : panels)
        if (p) {
            const auto* rt = p->GetComponent<eng::RectTransform>();
            band->panels.push_back({p, rt->sizeDelta.x, rt->sizeDelta.y});
        }
}

// What became of the player's saves, said in the notice band.
void BuildStoreNotice(eng::World& w) {
    auto* notice = w.CreateObject("StoreNotice")->AddComponent<StoreNotice>();
    notice->seconds = bs::kStoreNoticeSeconds;
    notice->diskFullText = bs::kSaveFailedDiskFull;
    notice->inUseText = bs::kSaveFailedInUse;
    notice->notWritableText = bs::kSaveFailedNotWritable;
    notice->failedText = bs::kSaveFailed;
    notice->replacedText = bs::kSaveReplaced;
    notice->carriedOverText = bs::kSaveCarriedOver;
    notice->alreadyRunningText = bs::kAlreadyRunning;
}

}  // namespace

void BuildBootScene(eng::World& w) {
    BuildProfileObject(w);
    w.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    eng::SceneObject* canvas = NewCanvas(w, "Canvas", 0);
    // The splash and the gate need a full 1000 units of height each way; a wide desktop window
    // has less and takes the compact placements too.
    canvas->GetComponent<eng::Canvas>()->compactBelow.y = 1000.f;
    BuildSplash(w, canvas);
    BuildPrivacyGate(w, canvas);
    // Over the title, clear of the gate: a small phone has room for one row there.
    ui::NoticeSlot(w, canvas, 20.f, {1200.f, 270.f}, eng::Vec3(8.f, 1200.f, 178.f));
    // These two do not remove a second copy of themselves and stay for the whole app; the boot
    // scene places them only the first time it opens.
    eng::SceneObject* noAd = AdsManager::instance ? nullptr : BuildAdsManager(w);
    eng::SceneObject* offline = InternetChecker::instance ? nullptr : BuildInternetChecker(w);
    if (!NoticeBand::instance) BuildNoticeBand(w, {offline, noAd});
    if (!StoreNotice::instance) BuildStoreNotice(w);
}

void EnsureNoticeBand(eng::World& w) {
    if (!NoticeBand::instance) BuildNoticeBand(w, {});
    if (!StoreNotice::instance) BuildStoreNotice(w);
}

}  // namespace scenes
