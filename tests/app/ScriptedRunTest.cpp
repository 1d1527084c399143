// The game binary playing a first run headless from start to end: steered by an input script
// onto the bonus zones and through the gems it wins and saves; left to sit in the traffic it
// fails through the armour.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string>

#include "scenes/TrackSettings.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

constexpr const char* kWinLine = "INFO: +++++++++++++++++++++++++++++++++++++inter win ad call\n";
constexpr const char* kFailLine = "INFO: +++++++++++++++++++++++++++++++++++++inter fail ad call\n";

// Onto the right shoulder through the bonus zones, back onto the asphalt once before the
// off-road timer runs out, then over to the centre lane for its gems.
constexpr const char* kZonesThenGems = R"(# a first run, played by the right-hand buttons
0.5 down GameController.Btn_Turn_Down(1)
1.45 up GameController.Btn_Turn_Down(1)
3.9 down GameController.Btn_Turn_Down(-1)
4.1 up GameController.Btn_Turn_Down(-1)
4.3 down GameController.Btn_Turn_Down(1)
4.5 up GameController.Btn_Turn_Down(1)
7.6 down GameController.Btn_Turn_Down(-1)
8.5 up GameController.Btn_Turn_Down(-1)
)";

class ScriptedRun : public ::testing::Test {
protected:
    TempDir dir;
    std::string data() const { return dir / "data"; }
    std::string log() const { return dir / "run.log"; }
};

TEST_F(ScriptedRun, ZonesThenGemsWinTheFirstRunAndSaveTheNextLevel) {
    const std::string script = dir / "win.script";
    std::ofstream(script) << kZonesThenGems;
    auto run = RunOvertake({"--headless", "--scene", "3", "--seed", "7", "--seconds", "30", "--data-dir", data(),
                            "--log", log(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadFile(log());
    EXPECT_NE(text.find("INFO: ---------------------------player trigger Enter here!True\n"), std::string::npos) << text;
    EXPECT_NE(text.find("INFO: ---------------------------player trigger Exit here!\n"), std::string::npos);
    ASSERT_NE(text.find(kWinLine), std::string::npos) << text;
    EXPECT_NE(text.find("INFO: Winner New Level: 2\n"), std::string::npos);
    EXPECT_EQ(text.find(kFailLine), std::string::npos);

    auto saved = RunOvertake({"--data-dir", data(), "prefs", "get", "QuarvelStudio.kvq"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(saved.out.find("\"playerLevel_SR\":2"), std::string::npos) << saved.out;
    // The run's gems as its last counter line before the win gave them, banked on a new
    // player's 100.
    const std::size_t win = text.find(kWinLine);
    const std::string gemsTag = " | gems: ";
    const std::size_t last = text.rfind(gemsTag, win);
    ASSERT_NE(last, std::string::npos) << "no gem counter line before the win";
    const int runGems = std::stoi(text.substr(last + gemsTag.size()));
    EXPECT_GT(runGems, 0);
    EXPECT_NE(saved.out.find("\"totalGemCount_SR\":" + std::to_string(100 + runGems) + ","), std::string::npos)
        << "the run's " << runGems << " gems are banked: " << saved.out;
}

TEST_F(ScriptedRun, SittingInTheTrafficFailsThroughTheArmour) {
    auto run = RunOvertake({"--headless", "--scene", "3", "--seed", "1", "--seconds", "30", "--data-dir", data(), "--log",
                            log()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadFile(log());
    EXPECT_NE(text.find(kFailLine), std::string::npos) << text;
    EXPECT_EQ(text.find(kWinLine), std::string::npos);
    EXPECT_EQ(text.find("Winner New Level"), std::string::npos);
}

// A new player's first minutes, played by the game binary from the splash screen: the privacy
// gate, the garage, a run held by a finger through a pause and then lost off the road, RETRY,
// the same run won, back to the garage, the day reward pressed twice, the shop. Each mend of
// the run's faults shows in the log.
constexpr const char* kNewPlayer = R"(# splash: the privacy gate
1 press PrivacyPolicy.PrivacyAccepted
# garage: its privacy popup, then START (pressed again while the run is on its way)
2 press MainMenuGarage.BtnAcceptPrivacy(2)
3 press MainMenuGarage.Btn_Start
3.2 press MainMenuGarage.Btn_Start
# run 1 (from about 4.4 s): a finger on the right button, the pause, the finger lifted over
# the pause panel, resume: nothing stays held
7.0 touch began 313 120
7.2 press GameController.ChangeScreens(pause)
7.6 touch ended 640 300
8.0 press GameController.ChangeScreens(game)
# then onto the shoulder and held there until the off-road warning runs out
9.0 touch began 313 120
17 touch ended 313 120
# RUN OVER: RETRY, the same run again; this time the car sits in the middle lane and wins
17.5 press GameController.Btn_Retry
41 press GameController.ChangeScreens(garage)
# garage: the day reward twice, then the shop and its full-tank refill
46 press MainMenuGarage.ChangeScreen(reward)
47 press MainMenuGarage.Btn_DailyReward(0)
48 press MainMenuGarage.Btn_DailyReward(0)
49 press MainMenuGarage.ChangeScreen(main)
50 press MainMenuGarage.ChangeScreen(shop)
51 press MainMenuGarage.Btn_BuyFuel(true)
52 quit
)";

TEST_F(ScriptedRun, ANewPlayerLosesRetriesWinsAndGoesShopping) {
    const std::string script = dir / "new-player.script";
    std::ofstream(script) << kNewPlayer;
    auto run = RunOvertake({"--headless", "--seed", "1", "--now", "2026-12-23T12:00:00Z", "--seconds", "60",
                            "--data-dir", data(), "--log", log(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadFile(log());
    auto at = [&](std::string_view line, std::size_t from = 0) { return text.find(line, from); };
    const std::size_t npos = std::string::npos;

    // Splash, garage, the first run.
    const std::size_t garage = at("Scene Name: MainMenu");
    const std::size_t run1 = at("Scene Name: Level1", garage);
    ASSERT_NE(garage, npos) << text;
    ASSERT_NE(run1, npos) << text;
    // Released over the pause panel, the steering is off when the run goes on, the road at speed.
    const std::string resumedLine = "INFO: Run resumed: steering 0, track speed ";
    const std::size_t resumed = at(resumedLine, run1);
    ASSERT_NE(resumed, npos) << text;
    EXPECT_FLOAT_EQ(std::stof(text.substr(resumed + resumedLine.size())), track_settings::moveSpeed) << "no brake left on";
    // The run ends off the road, and says so.
    const std::size_t over = at("INFO: Run over: off the road too long", run1);
    ASSERT_NE(over, npos) << text;
    EXPECT_EQ(at("inter win ad call", run1), at("inter win ad call", over)) << "no win before the fail";
    // RETRY: one unit of fuel, the same run scene through the loading screen. A new player
    // starts with a full tank of 11: START took one, once, however often it was pressed.
    const std::size_t retry = at("INFO: Retry: scene 3 again, fuel left 9\n", over);
    ASSERT_NE(retry, npos) << text;
    const std::size_t loading = at("Scene Name: Loading", retry);
    const std::size_t run2 = at("Scene Name: Level1", retry);
    EXPECT_LT(loading, run2);
    // The second run wins once and banks it.
    const std::size_t win = at("INFO: Winner New Level: 2\n", run2);
    ASSERT_NE(win, npos) << text;
    EXPECT_EQ(at("Winner New Level", win + 10), npos) << "one win, one level";
    EXPECT_EQ(at("Run already", run1), npos) << "no outcome was refused";
    // Back in the garage: the day reward pays once and is refused the second time; the shop
    // charges nothing to fill a full tank.
    const std::size_t back = at("Scene Name: MainMenu", win);
    ASSERT_NE(back, npos) << text;
    const std::size_t claimed = at("INFO: Day reward claimed: day 1\n", back);
    EXPECT_NE(claimed, npos) << text;
    EXPECT_NE(at("INFO: Day reward refused: day 1 is not due\n", claimed), npos) << text;
    EXPECT_NE(at("INFO: Refill refused: the tank is full\n", back), npos) << text;

    auto saved = RunOvertake({"--data-dir", data(), "prefs", "get", "QuarvelStudio.kvq"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(saved.out.find("\"playerLevel_SR\":2"), npos) << saved.out;
}

}  // namespace
