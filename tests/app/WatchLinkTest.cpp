// A run handed to the game from outside, as a shared link does (--watch): played on a fresh
// player's game, the recording ends where it ended for its player, with the same score, and
// the store the watch ran on is just as a plain visit to the garage leaves it. A text that is
// no recording is said and the game opens on the garage.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

constexpr const char* kNow = "2025-03-07T21:05:00Z";

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t a = text.find(from);
    if (a == std::string::npos) return {};
    const std::size_t b = text.find(to, a + from.size());
    return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

class WatchLink : public ::testing::Test {
protected:
    TempDir dir;
    // A run that sits in the traffic until its armour is gone, and the recording it leaves.
    std::string Record(std::string& log) {
        auto run = RunOvertake({"--headless", "--scene", "3", "--seed", "1", "--seconds", "40", "--now", kNow,
                                "--data-dir", dir / "player", "--log", dir / "player.log"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        log = ReadFile(dir / "player.log");
        auto text = RunOvertake({"--data-dir", dir / "player", "prefs", "get", "lastRunRecording"});
        EXPECT_EQ(text.exitCode, 0) << text.err;
        std::string t = text.out;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return t;
    }
    // A fresh player's game, seconds long, with `extra` options; its log, and its store listed.
    std::string Visit(const std::string& name, std::vector<std::string> extra, std::string& store) {
        std::vector<std::string> args = {"--headless", "--seconds", "40", "--seed", "5", "--now", kNow,
                                         "--data-dir", dir / name, "--log", dir / (name + ".log")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto run = RunOvertake(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        store = RunOvertake({"--data-dir", dir / name, "prefs", "list"}).out;
        return ReadFile(dir / (name + ".log"));
    }
};

TEST_F(WatchLink, ARecordingPlaysToItsOwnEndAndLeavesTheStoreAsAPlainVisitDoes) {
    std::string playerLog;
    const std::string text = Record(playerLog);
    ASSERT_FALSE(text.empty());
    const std::string frames = Between(playerLog, "Run recorded: ", " frames");
    const std::string score = Between(playerLog, "Run score: ", " |");
    ASSERT_FALSE(frames.empty()) << playerLog;

    std::string watchedStore, plainStore;
    // The viewer sits through the whole run, then leaves by the back key.
    const std::string script = dir / "leave.script";
    std::ofstream(script) << "36 key Escape down\n36.1 key Escape up\n";
    const std::string log = Visit("watcher", {"--watch", text, "--script", script}, watchedStore);
    EXPECT_NE(log.find("Watch: the run ended at frame " + frames + " of " + frames + ", score " + score + " (recorded " +
                       score + ")"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Watch over: the player's profile and store are as they were"), std::string::npos) << log;
    Visit("plain", {"--scene", "1"}, plainStore);
    EXPECT_EQ(watchedStore, plainStore) << "the watch left something behind";
    EXPECT_EQ(watchedStore.find("bestScore"), std::string::npos);
    EXPECT_EQ(watchedStore.find("RunRecording"), std::string::npos);
}

TEST_F(WatchLink, ATextThatIsNoRecordingIsSaidAndTheGarageOpens) {
    std::string playerLog;
    const std::string good = Record(playerLog);
    ASSERT_GT(good.size(), 20u);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"not link text", "<script>"},
        {"cut short", good.substr(0, good.size() - 12)},
        {"another version", "Ag" + good.substr(2)},
    };
    for (const auto& c : cases) {
        std::string store;
        const std::string log = Visit("bad", {"--seconds", "3", "--watch", c.text}, store);
        EXPECT_NE(log.find("WARN: The run to watch cannot be played: "), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("OnSceneLoaded</color> | Scene Name: MainMenu"), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(log.find("Watch: "), std::string::npos) << c.what;
    }
}

}  // namespace
