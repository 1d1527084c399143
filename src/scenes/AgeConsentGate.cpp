/*
 * Builds the two age-consent dialogs under one canvas root and wires their four buttons to the
 * AgeConsentPolicy component on that root. The buttons decide nothing themselves: each press calls
 * one policy method, and the policy holds both dialogs. The quit dialog's slide is driven by the
 * animator's "IsIn" flag, which nothing here sets.
 */
#include "scenes/AgeConsentGate.h"

#include "boot/AgeConsentPolicy.h"
#include "content/Pictures.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "scenes/BootSceneSettings.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {

namespace bs = boot_settings;
using ui::Rect;
using ui::anchor::kCentre;

// Colours follow the outcome, not the wording: in the quit dialog QUIT takes kNo and BACK takes
// kYes.
constexpr eng::Color kYes = ui::palette::kGood;
constexpr eng::Color kNo = ui::palette::kRed;

// The quit dialog rests below the screen; "IsIn" slides it up to the centre and back.
const eng::AnimatorController& QuitDialogAnimator() {
    // Static because the animator keeps only a pointer to the controller, which must outlive the
    // dialogs.
    static const eng::AnimatorController c = [] {
        eng::AnimatorController a;
        a.name = "QuitDialog";
        eng::AnimClip out{"out", {}, false};
        // At -1200 the 520-unit-tall dialog has its top edge at -940, well below the -540 bottom
        // edge of a 1080-unit canvas.
        out.tweens.push_back({"", eng::TweenProperty::Position, {0.f, 0.f, 0.f, 0.f}, {0.f, bs::kQuitOutY, 0.f, 0.f},
                              bs::kQuitSlideSeconds});
        eng::AnimClip in{"in", {}, false};
        in.tweens.push_back({"", eng::TweenProperty::Position, {0.f, bs::kQuitOutY, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f},
                             bs::kQuitSlideSeconds});
        // Without tweens this state moves nothing, so the dialog stays where Build put it instead
        // of playing a slide on opening.
        a.states.push_back({"rest", {"rest", {}, false}, 0});
        a.states.push_back({"out", out, 0});
        a.states.push_back({"in", in, 0});
        a.transitions.push_back({"IsIn", true, "in"});
        a.transitions.push_back({"IsIn", false, "out"});
        return a;
    }();
    return c;
}

eng::SceneObject* Dialog(eng::World& w, eng::SceneObject* parent, const char* name, std::string_view heading,
                         std::string_view body, eng::Vec2 position) {
    eng::Image* img = ui::Picture(w, parent, name, Rect::At(kCentre, position, {1100.f, 520.f}), &content::Art().panel,
                                  bs::kPanelColour);
    img->raycastTarget = true;
    ui::Label(w, img->object(), "Heading", Rect::At(kCentre, {0.f, 170.f}, {1000.f, 80.f}), heading, 54.f,
              bs::kTitleColour, true);
    // The quit dialog passes no body and so gets no Body label, which shifts the child index of
    // its buttons.
    if (!body.empty())
        ui::Label(w, img->object(), "Body", Rect::At(kCentre, {0.f, 50.f}, {1000.f, 120.f}), body, 34.f,
                  bs::kTextColour);
    return img->object();
}

// With x at -250 and 250, the 440-wide buttons span -470 to -30 and 30 to 470, leaving a 60-unit
// gap inside the 1100-wide panel.
eng::Button* DialogButton(eng::World& w, eng::SceneObject* dialog, const char* name, float x, eng::Color colour,
                          std::string_view label) {
    return ui::ButtonWithLabel(w, dialog, name, Rect::At(kCentre, {x, -160.f}, {440.f, 110.f}), &content::Art().button,
                               colour, label, 36.f);
}

void Build(eng::SceneObject& root) {
    eng::World& w = root.world();
    // Above the boot canvas at 0, below the notices at 80, 90 and 95.
    root.AddComponent<eng::Canvas>()->sortingOrder = 50;
    root.AddComponent<eng::RectTransform>();

    eng::SceneObject* consent = Dialog(w, &root, "AgeConsentDialog", bs::kConsentHeading, bs::kConsentBody, {0.f, 0.f});
    // The quit dialog starts below the screen, its animator resting there.
    eng::SceneObject* quit = Dialog(w, &root, "QuitDialog", bs::kQuitHeading, {}, {0.f, bs::kQuitOutY});
    quit->AddComponent<eng::Animator>()->controller = &QuitDialogAnimator();

    // Added before the buttons, since their listeners capture this pointer.
    auto* gate = root.AddComponent<AgeConsentPolicy>();
    gate->ageConsetnDialoge = consent;
    gate->QuiteGameDialoge = quit;
    DialogButton(w, consent, "YesButton", -250.f, kYes, bs::kConsentYes)
        ->AddListener("AgeConsentPolicy.AgeConsentAccepted", [gate] { gate->AgeConsentAccepted(); });
    DialogButton(w, consent, "NoButton", 250.f, kNo, bs::kConsentNo)
        ->AddListener("AgeConsentPolicy.AgeConsentCancel", [gate] { gate->AgeConsentCancel(); });
    DialogButton(w, quit, "QuitButton", -250.f, kNo, bs::kQuitYes)
        ->AddListener("AgeConsentPolicy.AgeConsentRejected", [gate] { gate->AgeConsentRejected(); });
    DialogButton(w, quit, "BackButton", 250.f, kYes, bs::kQuitNo)
        ->AddListener("AgeConsentPolicy.QuiteDialogeCacel", [gate] { gate->QuiteDialogeCacel(); });
}

}  // namespace

const eng::Template& AgeConsentGateTemplate() {
    static const eng::Template t{"AgeConsentGate", Build};
    return t;
}

}  // namespace scenes
