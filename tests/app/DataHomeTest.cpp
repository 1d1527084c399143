/*
 * Starts the game binary with unusable and usable homes in its environment and judges it by exit
 * code, error text and the file it leaves. The first test tries each bad pair of HOME and
 * XDG_DATA_HOME with a game run and with a preferences command, then shows that --data-dir lifts
 * the refusal. The second shows that an absolute XDG_DATA_HOME is enough by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::RunOvertake;

namespace {

// Without a usable home the game has nowhere to keep the player's files: it says so and stops,
// rather than writing them at the root of the file system or into the current directory.
TEST(DataHome, AnEmptyOrRelativeHomeStopsWithExitThreeUnlessADataDirIsGiven) {
    struct Case {
        const char* home;
        const char* xdg;
    } cases[] = {{"HOME=", "XDG_DATA_HOME="}, {"HOME=relative/home", "XDG_DATA_HOME="},
                 {"HOME=", "XDG_DATA_HOME=relative"}, {"HOME=.", "XDG_DATA_HOME=."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home) + " " + c.xdg);
        for (const char* command : {"run", "prefs"}) {
            // The comparison goes through a std::string because == on two const char* would
            // compare addresses, not text.
            std::vector<std::string> args = command == std::string("run")
                                                ? std::vector<std::string>{"--headless", "--frames", "1"}
                                                : std::vector<std::string>{"prefs", "list"};
            auto r = RunOvertake(args, {c.home, c.xdg});
            EXPECT_EQ(r.exitCode, 3) << command << ": " << r.err;
            EXPECT_NE(r.err.find("overtake: no data directory for the game: HOME is"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("(pass --data-dir DIR)"), std::string::npos) << r.err;
            // One newline in the whole error output: the refusal is a single line with nothing
            // else printed around it.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    testing_support::TempDir dir;
    auto r = RunOvertake({"--headless", "--frames", "1", "--data-dir", dir / "data"}, {"HOME=", "XDG_DATA_HOME="});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(DataHome, AnAbsoluteDataHomeServesWhenHomeIsEmpty) {
    testing_support::TempDir dir;
    auto r = RunOvertake({"prefs", "set", "k", "int", "1"}, {"HOME=", "XDG_DATA_HOME=" + dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "overtake/prefs.sqlite3"));
}

}  // namespace
