// The garage when nothing it saves reaches the disk (here another copy of the game owns the
// data directory, so every write is refused as "in use"): no purchase is cheered or kept for a
// save that failed, and the settings screen stays for SAVE to be pressed again.
#include <gtest/gtest.h>

#include "garage/GarageSceneFixture.h"
#include "platform/host/TestHost.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {

class GarageSaveFailureTest : public testing_support::GarageSceneTest {
protected:
    GarageSaveFailureTest() {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
        host.dataDirectoryTaken = true;
        engine->SetHost(&host);
        Load();
        Start();
        // After the start, whose daily bonus is in memory only too.
        profile->totalGemCount = 500;
        profile->totalFuelCount = 1;
        ForgetSound();
    }
    ~GarageSaveFailureTest() override { engine.reset(); }
    testing_support::TempDir dir;
    TestHost host;
};

TEST_F(GarageSaveFailureTest, AFailedSaveIsNeverCheeredAndTakesNothing) {
    garage->ChangeScreen("setting");
    garage->Btn_SaveSettings();
    EXPECT_EQ(LastSound(), "fail");
    EXPECT_TRUE(Shown(garage->settingPanel)) << "the screen stays for another try";
    EXPECT_FALSE(Shown(garage->mainMenuPanel));

    struct Case {
        const char* what;
        void (*press)(MainMenuGarage&);
    } cases[] = {
        {"paid refill", [](MainMenuGarage& g) { g.Btn_BuyFuel(true); }},
        {"free refill", [](MainMenuGarage& g) { g.Btn_BuyFuel(); }},
        {"turtle", [](MainMenuGarage& g) { g.Btn_BuyPowerUps(0); }},
        {"parachute", [](MainMenuGarage& g) { g.Btn_BuyPowerUps(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetSound();
        c.press(*garage);
        EXPECT_EQ(LastSound(), "fail");
        EXPECT_EQ(profile->totalGemCount, 500);
        EXPECT_EQ(profile->totalFuelCount, 1);
        EXPECT_EQ(profile->powerUpCounts[kTurtle] + profile->powerUpCounts[kParachute], 0);
    }
    EXPECT_FALSE(profile->Save());
    EXPECT_EQ(profile->Save().problem, WriteProblem::InUse);
}

}  // namespace
