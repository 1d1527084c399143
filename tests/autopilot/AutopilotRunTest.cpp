// The game binary played by its autopilot from a first start: through the gates into the
// garage, into runs and out of their end screens, again and again; the same seed plays the
// same game.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

std::string Play(const TempDir& dir, const std::string& name, const std::string& seed) {
    const std::string log = dir / (name + ".log");
    auto run = RunOvertake({"--headless", "--autopilot", "--seed", seed, "--seconds", "150", "--now",
                            "2025-03-07T21:05:00Z", "--data-dir", dir / name, "--log", log});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(log);
}

TEST(Autopilot, PlaysFromTheGatesThroughRunsAndBackToTheGarage) {
    TempDir dir;
    const std::string log = Play(dir, "a", "11");
    EXPECT_NE(log.find("INFO: Autopilot engaged, seed 11\n"), std::string::npos);
    EXPECT_EQ(Count(log, "INFO: Autopilot tapped PrivacyPolicy.PrivacyAccepted\n"), 1) << log;
    EXPECT_EQ(Count(log, "INFO: Autopilot tapped MainMenuGarage.BtnAcceptPrivacy(2)\n"), 1) << log;
    EXPECT_GE(Count(log, "INFO: lvl Number"), 3) << "runs started from the garage\n" << log;
    EXPECT_GE(Count(log, "INFO: Winner New Level: "), 2) << "it steers for the gems\n" << log;
    // Every end screen is left, for the garage or the next run.
    const int ends = Count(log, "inter win ad call\n") + Count(log, "inter fail ad call\n");
    const int left = Count(log, "tapped GameController.ChangeScreens(garage)\n") +
                     Count(log, "tapped GameController.ChangeScreens(replay)\n");
    EXPECT_GE(left, ends - 1) << log;  // the last may still be on screen when the time is up
    EXPECT_EQ(log.find("ERROR: "), std::string::npos) << log;
    // It taps once and waits to see what the tap did: a start is never tapped twice for a run.
    std::istringstream lines(log);
    std::string prev, line;
    while (std::getline(lines, line)) {
        EXPECT_FALSE(line == prev && line == "INFO: Autopilot tapped MainMenuGarage.Btn_Start") << "a double tap";
        if (line.starts_with("INFO: Autopilot tapped ")) prev = line;
        else if (line.starts_with("INFO: lvl Number")) prev.clear();
    }
}

TEST(Autopilot, TheSameSeedPlaysTheSameGame) {
    TempDir dir;
    const std::string a = Play(dir, "a", "4");
    const std::string b = Play(dir, "b", "4");
    // Only the data directory differs between the two logs.
    auto plain = [&](std::string s, const std::string& name) { return std::regex_replace(s, std::regex(dir / name), "D"); };
    EXPECT_EQ(plain(a, "a"), plain(b, "b"));
    EXPECT_GE(Count(a, "INFO: Autopilot tapped "), 5);
}

}  // namespace
