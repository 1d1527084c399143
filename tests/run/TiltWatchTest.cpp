// A player who chose tilt on a device whose motion sensor never speaks (none there, permission
// refused) gets the steering buttons back after a short silence, with a line saying why; the
// sensor's first reading hands steering back to tilt.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Notices.h"
#include "run/TiltWatch.h"
#include "run/RunSceneFixture.h"

namespace {

using testing_support::RunSceneTest;

class TiltWatchTest : public RunSceneTest {
protected:
    void StartRun(bool tilt) {
        Load(3)->isTiltControl = tilt;
        Start();
        ASSERT_TRUE(TiltWatch::instance);
    }
    bool NoticeShows() const { return engine->Get<eng::Notices>().Has(TiltWatch::kNoticeId); }
    bool ButtonsShow() const {
        return gc->controlBtnLeft->activeSelf() && gc->controlBtnRight->activeSelf() && gc->controlBtnBrake->activeSelf() &&
               !gc->controlBtnTilt->activeSelf();
    }
    bool TiltShows() const {
        return gc->controlBtnTilt->activeSelf() && !gc->controlBtnLeft->activeSelf() && !gc->controlBtnRight->activeSelf() &&
               !gc->controlBtnBrake->activeSelf();
    }
    // How far the car goes with the right button held for half a second of play.
    float SteerRight() {
        gc->ChangeScreens("game");
        const float x0 = gc->carScr->transform()->localPosition.x;
        gc->Btn_Turn_Down(1);
        Seconds(0.5);
        gc->Btn_Turn_Down(0);
        return gc->carScr->transform()->localPosition.x - x0;
    }
    void Tilt(float x) { engine->Get<eng::InputSystem>().InjectAccelerometer({x, 0.f, -1.f}); }
};

TEST_F(TiltWatchTest, ASilentSensorBringsTheButtonsBackUntilItSpeaks) {
    ASSERT_NO_FATAL_FAILURE(StartRun(true));
    // The run opens on its target panel, game time standing still: the wait is in real time.
    Seconds(1.8);
    EXPECT_TRUE(TiltShows());
    EXPECT_FALSE(NoticeShows());
    Seconds(0.3);
    EXPECT_TRUE(ButtonsShow());
    EXPECT_TRUE(NoticeShows());
    EXPECT_TRUE(TiltWatch::ButtonsStandIn());
    EXPECT_TRUE(log.Contains("No reading from the motion sensor since the run started: the buttons steer"));
    EXPECT_GT(SteerRight(), 0.5f) << "the buttons that show steer the car";

    Tilt(0.3f);
    Frames(1);
    EXPECT_TRUE(TiltShows());
    EXPECT_FALSE(NoticeShows());
    EXPECT_FALSE(TiltWatch::ButtonsStandIn());
    // Silent again, tilt stays: it was heard, and the player chose it.
    Seconds(3.0);
    EXPECT_TRUE(TiltShows());
}

TEST_F(TiltWatchTest, TheNoticeGoesWithTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartRun(true));
    Seconds(2.5);
    ASSERT_TRUE(NoticeShows());
    engine->scenes().LoadImmediately(1);
    Frames(1);
    EXPECT_FALSE(NoticeShows()) << "the garage shows no run's tilt notice";
}

TEST_F(TiltWatchTest, ASensorThatSpeaksInTimeKeepsTilt) {
    ASSERT_NO_FATAL_FAILURE(StartRun(true));
    Seconds(1.0);
    Tilt(0.f);
    Seconds(3.0);
    EXPECT_TRUE(TiltShows());
    EXPECT_FALSE(NoticeShows());
    EXPECT_FALSE(TiltWatch::ButtonsStandIn());
}

TEST_F(TiltWatchTest, TapSteeringIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(StartRun(false));
    Seconds(3.0);
    EXPECT_TRUE(ButtonsShow());
    EXPECT_FALSE(NoticeShows());
    EXPECT_FALSE(TiltWatch::ButtonsStandIn());
}

}  // namespace
