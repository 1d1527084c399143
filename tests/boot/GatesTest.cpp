// The privacy gate, the age-consent gate and the no-connection checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/AgeConsentPolicy.h"
#include "boot/InternetChecker.h"
#include "boot/PrivacyPolicy.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"
#include "scenes/AgeConsentGate.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Drives each gate component in a small engine world and checks what it leaves behind: stored
// prefs, log lines and the active scene. The base fixture registers four scenes without builders
// and starts in scene 0, so an outcome reads as an index: 1 is the garage, 2 the loading scene. A
// gate only requests a scene change, which takes effect in the next frame; hence the Frames(1)
// between an action and the check on active(). Each derived fixture builds the objects for one
// gate.
class GateTest : public testing_support::EngineTest {
protected:
    GateTest() {
        std::vector<SceneDef> list;
        for (const char* name : {"Boot", "MainMenu", "Loading", "Level1"}) list.push_back({name, nullptr, nullptr});
        engine->scenes().SetBuildList(std::move(list));
        engine->scenes().LoadImmediately(0);
    }
    // The override is set through a static function, not on this test's engine, so it is dropped
    // here to keep one test's network state out of the next.
    ~GateTest() override { Application::SetReachabilityOverride(std::nullopt); }
    int active() { return engine->scenes().activeSceneIndex(); }
};

// ---- Privacy gate ----

class PrivacyGateTest : public GateTest {
protected:
    // Sets the slider without notifying, so the gate's first reading comes from its own start-up.
    // The references are wired only after the component is added, so callers run one frame before
    // they check the label or the log.
    PrivacyPolicy* MakeGate(float sliderValue, bool wholeNumbers, bool isButton = false) {
        SceneObject* obj = world().CreateObject("Privacy");
        SceneObject* s = world().CreateObject("AgeSlider", obj->transform());
        slider = s->AddComponent<Slider>();
        slider->minValue = 1.f;
        slider->maxValue = 99.f;
        slider->wholeNumbers = wholeNumbers;
        slider->SetValueWithoutNotify(sliderValue);
        ageText = world().CreateObject("AgeText", obj->transform())->AddComponent<Text>();
        auto* gate = obj->AddComponent<PrivacyPolicy>();
        gate->IsButton = isButton;
        gate->_AgeSlider = slider;
        gate->AgeText = ageText;
        return gate;
    }
    Slider* slider = nullptr;
    Text* ageText = nullptr;
};

TEST_F(PrivacyGateTest, TheAgeFlagIsSetFromSeventeenOnAndTheGarageOpens) {
    struct Case {
        float age;
        bool whole;
        int gdpr;
        const char* shown;
    };
    // The fraction is cut, not rounded: 16.9 is shown as 16 at the start and stores 0, while 17 is
    // the first age that stores 1.
    const Case cases[] = {{16.f, true, 0, "16"}, {17.f, true, 1, "17"}, {16.9f, false, 0, "16"}, {40.f, true, 1, "40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        // The previous case ended in scene 1, so each case goes back to scene 0. With the keys
        // deleted, a flag the gate failed to write would read as the default -1 and fail the
        // check.
        engine->scenes().LoadImmediately(0);
        Prefs::DeleteKey("GDPR");
        Prefs::DeleteKey("privacyAccepted");
        log.Clear();
        PrivacyPolicy* gate = MakeGate(c.age, c.whole);
        Frames(1);
        EXPECT_EQ(ageText->text(), c.shown);
        EXPECT_EQ(log.Count(std::string("AgeValueCheck  : ") + c.shown), 1);
        gate->PrivacyAccepted();
        // One line comes from the gate's start and one from the acceptance; the log was cleared
        // for this case.
        EXPECT_EQ(log.Count(std::string("AgeValueCheck  : ") + c.shown), 2);
        EXPECT_EQ(Prefs::GetInt("GDPR", -1), c.gdpr);
        EXPECT_EQ(Prefs::GetInt("privacyAccepted", -1), 1);
        Frames(1);
        EXPECT_EQ(active(), 1);
    }
}

TEST_F(PrivacyGateTest, TheGateFollowsTheSlider) {
    PrivacyPolicy* gate = MakeGate(10.f, false);
    Frames(1);
    // Unlike the fixture's silent set, SetValue notifies the gate at once, so no frame is needed
    // before the checks.
    slider->SetValue(16.9f);
    EXPECT_EQ(gate->ageValue(), 16);
    EXPECT_EQ(ageText->text(), "16.9");  // the label shows the value; the flag uses whole years
    gate->PrivacyAccepted();
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), 0);
    // No frame has run since the first acceptance, so its scene change is still pending and the
    // gate can be accepted again. The new age then overwrites the stored 0 with 1.
    slider->SetValue(21.f);
    gate->PrivacyAccepted();
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), 1);
}

TEST_F(PrivacyGateTest, AButtonOnlyInstanceIgnoresTheSliderAndStoresTheChildFlag) {
    // The slider stands at 30 and later moves to 45, both old enough for the flag, yet the age
    // stays 0 because IsButton keeps the gate from reading it.
    PrivacyPolicy* gate = MakeGate(30.f, true, true);
    Frames(1);
    EXPECT_FALSE(log.ContainsPrefix("AgeValueCheck"));
    EXPECT_EQ(ageText->text(), "");
    slider->SetValue(45.f);
    EXPECT_EQ(gate->ageValue(), 0);
    gate->PrivacyAccepted();
    EXPECT_TRUE(log.Contains("AgeValueCheck  : 0"));
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), 0);
    EXPECT_EQ(Prefs::GetInt("privacyAccepted", -1), 1);
}

// ---- Age-consent gate ----

class AgeConsentTest : public GateTest {
protected:
    AgeConsentPolicy* Spawn() { return world().Instantiate(scenes::AgeConsentGateTemplate())->GetComponent<AgeConsentPolicy>(); }
    // Reads the animator's target state, so it changes as soon as a button method sets it, without
    // waiting for the animation.
    bool QuitIn(AgeConsentPolicy* g) { return g->QuiteGameDialoge->GetComponent<Animator>()->GetBool("IsIn"); }
};

TEST_F(AgeConsentTest, StoredConsentSkipsTheDialogAndOpensTheLoadingScene) {
    // Must be stored before Spawn: the gate decides while it is being instantiated, which is why a
    // change is already pending below before any frame has run.
    Prefs::SetInt("AgeConsent", 1);
    Spawn();
    EXPECT_TRUE(engine->scenes().changePending());
    Frames(1);
    EXPECT_EQ(active(), 2);
}

TEST_F(AgeConsentTest, WithoutConsentTheDialogWaitsAndAcceptingStoresIt) {
    AgeConsentPolicy* gate = Spawn();
    // Enough frames for an unwanted scene change to show: the gate must wait for an answer.
    Frames(30);
    EXPECT_EQ(active(), 0);
    EXPECT_TRUE(gate->ageConsetnDialoge->activeSelf());
    gate->AgeConsentAccepted();
    EXPECT_EQ(Prefs::GetInt("AgeConsent", 0), 1);
    Frames(1);
    EXPECT_EQ(active(), 2);
}

TEST_F(AgeConsentTest, CancelThenCancelTheQuitBringsTheDialogBack) {
    AgeConsentPolicy* gate = Spawn();
    Frames(1);
    gate->AgeConsentCancel();
    EXPECT_TRUE(QuitIn(gate));
    EXPECT_FALSE(gate->ageConsetnDialoge->activeSelf());
    Frames(30);
    gate->QuiteDialogeCacel();
    EXPECT_FALSE(QuitIn(gate));
    EXPECT_TRUE(gate->ageConsetnDialoge->activeSelf());
    // A scene change requested by either cancel would have taken effect within these frames.
    Frames(30);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(active(), 0);
    EXPECT_FALSE(Prefs::HasKey("AgeConsent"));
}

TEST_F(AgeConsentTest, RejectingQuitsTheApp) {
    AgeConsentPolicy* gate = Spawn();
    Frames(1);
    gate->AgeConsentCancel();
    gate->AgeConsentRejected();
    EXPECT_TRUE(engine->quitRequested());
    // Refusal is not stored, so the next start asks again.
    EXPECT_FALSE(Prefs::HasKey("AgeConsent"));
}

// ---- No-connection checker ----

class InternetCheckerTest : public GateTest {
protected:
    InternetCheckerTest() {
        SceneObject* root = world().CreateObject("InternetChecker");
        checker = root->AddComponent<InternetChecker>();
        // The panel is a child of the checker's object, so it survives a scene change along with
        // it.
        panel = world().CreateObject("Panel", root->transform());
        panel->SetActive(false);
        checker->internetPanel = panel;
    }
    InternetChecker* checker = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(InternetCheckerTest, ThePanelFollowsTheNetworkFrameByFrame) {
    using R = NetworkReachability;
    Application::SetReachabilityOverride(R::ReachableViaLocalAreaNetwork);
    Frames(1);
    EXPECT_EQ(InternetChecker::instance, checker);
    EXPECT_FALSE(panel->activeSelf());
    // NotReachable twice checks that the panel stays up instead of toggling. The last two entries
    // switch between kinds of connection, which must leave it hidden.
    const R script[] = {R::NotReachable, R::NotReachable, R::ReachableViaCarrierDataNetwork, R::NotReachable,
                        R::ReachableViaLocalAreaNetwork, R::ReachableViaCarrierDataNetwork};
    for (R r : script) {
        Application::SetReachabilityOverride(r);
        Frames(1);
        EXPECT_EQ(panel->activeSelf(), r == R::NotReachable);
    }
}

TEST_F(InternetCheckerTest, TheCheckerAndItsPanelStayAcrossScenes) {
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    Frames(1);
    engine->scenes().LoadScene(3);
    Frames(1);
    ASSERT_EQ(active(), 3);
    // Asserted, not just expected: if the checker had gone with the old scene, the panel pointer
    // used next could be dangling.
    ASSERT_EQ(InternetChecker::instance, checker);
    EXPECT_TRUE(panel->activeInHierarchy());
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());

    // A later checker takes the static over.
    auto* second = world().CreateObject("Second")->AddComponent<InternetChecker>();
    Frames(1);
    EXPECT_EQ(InternetChecker::instance, second);
}

}  // namespace
