// The game binary playing a first run headless from start to end: steered by an input script
// onto the bonus zones and through the gems it wins and saves; left to sit in the traffic it
// fails through the armour.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
