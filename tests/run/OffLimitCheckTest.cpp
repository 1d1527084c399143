#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "run/CarFixture.h"
#include "run/GameController.h"
#include "run/OffLimitCheck.h"

using namespace eng;

namespace {

// Counts how often the fail screen is put up (each request hides and shows the panel again).
class ShowCounter : public Behaviour {
public:
    void OnEnable() override { ++shown; }
    int shown = 0;
};

// The warning inside the gameplay panel, as a run scene lays it out, with a run controller that
// only shows its screens (its scene start is left out: the test needs only the fail screen).
class OffLimitTest : public car_test::CarTest {
protected:
    OffLimitTest() {
        controllerObj = world().CreateObject("GameController");
        controller = controllerObj->AddComponent<GameController>();
        controller->SetEnabled(false);
        Time::timeScale = 1.f;  // the controller freezes time when it is activated
        GameController::ins = controller;
        controller->carScr = car;
        panel = world().CreateObject("GamePlayPanel");
        controller->gamePlay_Panel = panel;
        failedObj = world().CreateObject("FailedPanel");
        failedObj->SetActive(false);
        fails = failedObj->AddComponent<ShowCounter>();
        controller->failed_Panel = failedObj;

        warning = world().CreateObject("OffLimitWarning", panel->transform());
        gauge = warning->AddComponent<Image>();
        check = warning->AddComponent<OffLimitCheck>();
        check->carSrc = car;
        check->img = gauge;
        warning->SetActive(false);
        car->offLimit_Popup = warning;
    }
    ~OffLimitTest() override { GameController::ins = nullptr; }

    // Frames of a quarter second: the timer's sums stay exact, so "exactly 5 s" is exact.
    void Quarters(int n) { Frames(n, 0.25f); }

    SceneObject* controllerObj = nullptr;
    GameController* controller = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* failedObj = nullptr;
    ShowCounter* fails = nullptr;
    SceneObject* warning = nullptr;
    Image* gauge = nullptr;
    OffLimitCheck* check = nullptr;
};

}  // namespace

TEST_F(OffLimitTest, OffTheRoadForExactlyFiveSecondsIsNotYetAFail) {
    PlaceAt(5.f);
    Quarters(1);  // the car shows the warning; its timer starts on the next frame
    ASSERT_TRUE(warning->activeSelf());
    Quarters(20);
    EXPECT_FLOAT_EQ(check->limit, 5.f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.f);
    EXPECT_EQ(fails->shown, 0);
    Quarters(1);
    EXPECT_EQ(fails->shown, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(car->isGameOver);
}

TEST_F(OffLimitTest, TheGaugeFillsWithTheElapsedShareOfFiveSeconds) {
    PlaceAt(-4.5f);
    Quarters(1);
    Quarters(6);
    EXPECT_FLOAT_EQ(check->limit, 1.5f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.3f);
}

TEST_F(OffLimitTest, BackOnTheRoadHidesTheWarningAndClearsTheTimer) {
    PlaceAt(5.f);
    Quarters(12);
    ASSERT_GT(check->limit, 2.f);
    PlaceAt(0.f);
    Quarters(1);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FLOAT_EQ(check->limit, 0.f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.f);
    PlaceAt(5.f);
    Quarters(1);  // shown again, and counting from this frame on
    EXPECT_FLOAT_EQ(check->limit, 0.25f) << "a new warning starts from zero";
}

TEST_F(OffLimitTest, TheFailScreenStopsTheWarningInsideTheGameplayPanel) {
    PlaceAt(5.f);
    Quarters(30);
    EXPECT_EQ(fails->shown, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(warning->activeInHierarchy());
}

// Outside the panel the warning goes on asking for the fail screen every frame; the run is over
// after the first, so the screen goes up once and the "lose" sound is not replayed.
TEST_F(OffLimitTest, OutsideThePanelTheRepeatedFailRequestPutsTheScreenUpOnce) {
    warning->transform()->SetParent(nullptr);
    PlaceAt(5.f);
    Quarters(22);
    EXPECT_EQ(fails->shown, 1);
    Quarters(3);  // time is frozen now, the timer stays above 5
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(fails->shown, 1);
    EXPECT_EQ(controller->runEnd(), GameController::RunEnd::OffRoad);
}

TEST_F(OffLimitTest, PastFiveSecondsBackInTheBandTheWarningPutsItselfAway) {
    PlaceAt(5.f);
    Quarters(21);
    // The car is back inside the band but the warning is still up (it was not hidden this frame).
    car->SetEnabled(false);
    car->isInLimit = true;
    Quarters(1);
    EXPECT_EQ(fails->shown, 0);
    EXPECT_FALSE(warning->activeSelf());
}

TEST_F(OffLimitTest, TheTimerStandsStillWhileTimeIsFrozen) {
    PlaceAt(5.f);
    Quarters(5);
    const float before = check->limit;
    Time::timeScale = 0.f;
    Quarters(40);
    EXPECT_FLOAT_EQ(check->limit, before);
    EXPECT_EQ(fails->shown, 0);
    Time::timeScale = 1.f;
}
