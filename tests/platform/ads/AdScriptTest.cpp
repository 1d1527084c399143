// The scripted player and the full-screen advert: the advert's close control is pressed by its
// label, and taps meant for the game do not get through while the advert covers it.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/input/InputScript.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Puts one game button on a canvas and prepares a simulated interstitial with fixed timing, so
// script times can be matched to the advert's stages.
class AdScriptTest : public testing_support::EngineTest {
protected:
    AdScriptTest() {
        SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* o = world().CreateObject("pause", canvas->transform());
        o->AddComponent<RectTransform>();
        // The script finds the button by this label; the counter shows whether a press got
        // through.
        o->AddComponent<Button>()->AddListener("GameController.Btn_Pause", [this] { ++pauses; });
        AdSdk& sdk = engine->Get<AdSdk>();
        // Equal bounds fix the load at half a second, and zero failure chances remove the
        // remaining randomness.
        sdk.simulation.loadDelayMin = sdk.simulation.loadDelayMax = 0.5f;
        sdk.simulation.loadFailureChance = sdk.simulation.showFailureChance = 0.f;
        sdk.simulation.playbackFailureChance = 0.f;
        sdk.simulation.interstitialSeconds = 3.f;
        sdk.Init("a0123456789abc", "0123456789abcdef0123456789abcdef0");
        sdk.interstitial().AddPlacements({"b00000000000f1"});
    }
    int pauses = 0;
};

TEST_F(AdScriptTest, TheScriptClosesTheAdvertByItsLabelAndCannotReachTheGameBelowIt) {
    // The advert is shown at 1 second and runs for 3, so the press at 2 is blocked, the one at 3
    // finds no close control, the one at 5 closes it and the one at 6 reaches the game.
    ASSERT_TRUE(engine->Get<InputScript>().LoadText("0.2 press AdSdk.Close\n"  // nothing to close yet
                                                     "2 press GameController.Btn_Pause\n"
                                                     "3 press AdSdk.Close\n"  // too early: no close control yet
                                                     "5 press AdSdk.Close\n"
                                                     "6 press GameController.Btn_Pause\n",
                                                     "ads.txt"));
    Seconds(1.0);
    ASSERT_TRUE(engine->Get<AdSdk>().interstitial().IsReady("b00000000000f1"));
    engine->Get<AdSdk>().interstitial().Show("b00000000000f1");
    // Now at 4.5 seconds: playback is over, but the advert stays up until its close control is
    // pressed.
    Seconds(3.5);
    EXPECT_TRUE(engine->Get<AdSdk>().overlay().showing);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(log.Count("input script ads.txt: line 2: an advert covers the screen; the input does not reach the game"), 1);
    EXPECT_EQ(log.Count("input script ads.txt: line 3: no advert control \"AdSdk.Close\" to press"), 1);
    // Passes the close press at 5 seconds.
    Seconds(1.0);
    EXPECT_FALSE(engine->Get<AdSdk>().overlay().showing);
    EXPECT_FALSE(engine->suspended());
    // Reaches 6.7 seconds, past the last press, which is the only one counted.
    Seconds(1.2);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(log.Count("input script ads.txt: line 1: no advert control \"AdSdk.Close\" to press"), 1);
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
