#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Notices.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class NoticesTest : public testing_support::EngineTest {
protected:
    Notices& notices() { return engine->Get<Notices>(); }
};

TEST_F(NoticesTest, AnIdPostedAgainReplacesItsLineInPlace) {
    notices().Post("storage", "Progress could not be saved");
    notices().Post("offline", "No internet connection");
    const auto v = notices().version();
    notices().Post("storage", "Progress could not be saved");  // a poster repeating itself
    EXPECT_EQ(notices().version(), v) << "the same text again changes nothing shown";
    notices().Post("storage", "Saved again");
    ASSERT_EQ(notices().all().size(), 2u);
    EXPECT_EQ(notices().all()[0].id, "storage");
    EXPECT_EQ(notices().all()[0].text, "Saved again");
    EXPECT_GT(notices().version(), v);
    notices().Clear("storage");
    notices().Clear("not there");
    ASSERT_EQ(notices().all().size(), 1u);
    EXPECT_FALSE(notices().Has("storage"));
    EXPECT_TRUE(notices().Has("offline"));
}

// Notices last in real time: a paused run (time scale 0) does not hold one on the screen.
TEST_F(NoticesTest, ATimedNoticeGoesAfterItsSecondsEvenWhilePausedAndAnUntimedOneStays) {
    Time::timeScale = 0.f;
    notices().Post("tilt", "Tilt found no motion", 2.f);
    notices().Post("storage", "Progress could not be saved");
    Seconds(1.9);
    EXPECT_TRUE(notices().Has("tilt"));
    Seconds(0.2);
    EXPECT_FALSE(notices().Has("tilt"));
    EXPECT_TRUE(notices().Has("storage"));
    // Posting again restarts the time.
    notices().Post("tilt", "Tilt found no motion", 1.f);
    Seconds(0.6);
    notices().Post("tilt", "Tilt found no motion", 1.f);
    Seconds(0.6);
    EXPECT_TRUE(notices().Has("tilt"));
}

TEST_F(NoticesTest, ATapRunsTheHandlerOnceAndTakesTheNoticeDown) {
    int taps = 0;
    notices().Post("update", "New version — tap to update", 0.f, [&] {
        ++taps;
        // A handler may post again (the update failed): that line stays.
        notices().Post("update", "Update failed", 0.f);
    });
    ASSERT_TRUE(notices().all()[0].tappable());
    notices().Tap("update");
    notices().Tap("update");  // the new line has no handler
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(notices().Has("update"));
    notices().Post("plain", "No handler");
    notices().Tap("plain");
    EXPECT_FALSE(notices().Has("plain"));
}

}  // namespace
