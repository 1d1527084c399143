// The page's address is outside input: a link anyone can send. Its options count only on a test
// visit, and a test visit's store stays inside the throw-away folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AddressOptions.h"

namespace {

using Words = std::vector<std::string>;

// Each row gives the words of the command line, whether they make a test visit, the words that are
// kept and the options that are dropped. The program's name stays first in every row. Without the
// switch an option goes together with its value, but only its name is listed: "--seed 7" leaves
// "--seed" in ignored.
TEST(AddressOptions, OptionsCountOnlyWithTheTestSwitch) {
    const struct {
        const char* what;
        Words argv;
        bool test;
        Words args, ignored;
    } cases[] = {
        {"no options", {"game"}, false, {"game"}, {}},
        {"a link that would move the clock and the save",
         {"game", "--now", "2999-01-01T00:00:00Z", "--data-dir", "/tmp/x", "--seed", "7"},
         false,
         {"game"},
         {"--now", "--data-dir", "--seed"}},
        {"every option of the list", {"game", "--script", "s", "--frames", "9", "--scene", "3", "--autopilot"},
         false, {"game"}, {"--script", "--frames", "--scene", "--autopilot"}},
        {"the switch keeps them", {"game", "--test", "--scene", "3", "--seed", "7"}, true,
         {"game", "--scene", "3", "--seed", "7"}, {}},
        {"the switch anywhere, with a value", {"game", "--scene", "3", "--test", "1"}, true, {"game", "--scene", "3"}, {}},
        {"the switch before an option is not its value", {"game", "--test", "--autopilot"}, true,
         {"game", "--autopilot"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::AddressArgs a = app::ReadAddressArgs(c.argv);
        EXPECT_EQ(a.test, c.test);
        EXPECT_EQ(a.args, c.args);
        EXPECT_EQ(a.ignored, c.ignored);
    }
}

TEST(AddressOptions, DroppedOptionsAreNamedInOneLine) {
    EXPECT_EQ(app::IgnoredOptionsLine(app::ReadAddressArgs({"game"})), "");
    const std::string line = app::IgnoredOptionsLine(app::ReadAddressArgs({"game", "--now", "2999-01-01T00:00:00Z", "--seed", "7"}));
    // The names come in the order they were given, with one space between them.
    EXPECT_NE(line.find("ignored --now --seed"), std::string::npos) << line;
    EXPECT_EQ(line.find("2999"), std::string::npos) << "values from the link are not repeated: " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// An empty name gives the folder itself, and a leading slash is still placed below it. Only a
// whole ".." between slashes is refused: "a/b..c" passes, "a/../../persistent" does not.
TEST(AddressOptions, ATestVisitsStoreStaysInsideTheThrowAwayFolder) {
    const struct {
        const char* given;
        bool ok;
        const char* dir;
    } cases[] = {
        {"", true, "/throw-away"},
        {"run1", true, "/throw-away/run1"},
        {"/persistent/overtake", true, "/throw-away/persistent/overtake"},
        {"a/b..c", true, "/throw-away/a/b..c"},
        {"..", false, ""},
        {"../persistent/overtake", false, ""},
        {"a/../../persistent", false, ""},
        {"//..", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Fresh for each row, so that an error text from an earlier refusal cannot satisfy a later
        // one.
        std::string dir, error;
        EXPECT_EQ(app::ThrowAwayDataDir("/throw-away", c.given, dir, error), c.ok);
        // An accepted row must give the exact folder; a refused one only has to say something
        // about why.
        if (c.ok) EXPECT_EQ(dir, c.dir);
        else EXPECT_FALSE(error.empty());
    }
}

}  // namespace
