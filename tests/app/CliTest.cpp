/*
 * Runs the overtake program as a separate process and checks what a caller sees: its exit code,
 * its two output streams and the files it leaves. Each test works in its own temporary folder and
 * passes paths inside it, so runs share a store only within one test. The tests cover the options
 * of a game run, the prefs commands and the scene dump. Across them exit code 2 means bad usage, 3
 * a path or store that cannot be used, and 1 a preference that is not there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

class Cli : public ::testing::Test {
protected:
    TempDir dir;
    // Only names the folder; nothing creates it here, so the program has to make it when it needs
    // it.
    std::string data() const { return dir / "data"; }
};

// The rows cover an unknown option, a missing value, values that are not numbers or are out of
// range, a day that does not exist (30 February) and an unknown command. Errors put the usage text
// on stderr and leave stdout empty, while --help prints it to stdout and exits with 0.
TEST_F(Cli, BadOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--seconds", "x"},
        {"--seed", "-3"},
        {"--seed", "1.5"},
        {"--scene", "6"},
        {"--scene", "-1"},
        {"--now", "yesterday"},
        {"--now", "2025-02-30T00:00:00Z"},
        {"--data-dir", ""},
        {"fly"},
    };
    for (const auto& args : bad) {
        auto r = RunOvertake(args);
        // Some rows have a single word, so the second is added only when it exists.
        std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_NE(r.err.find("usage: overtake"), std::string::npos) << shown << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << shown;
    }
    auto help = RunOvertake({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: overtake"), std::string::npos);
}

TEST_F(Cli, LimitsThatNeverEndOrMeanNoLimitAreRefused) {
    // Each comes with a second limit, so that a build that took it would still stop.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "nan", "--frames", "1"},      {"--seconds", "inf", "--frames", "1"},
        {"--seconds", "infinity", "--frames", "1"}, {"--seconds", "-inf", "--frames", "1"},
        {"--seconds", "0", "--frames", "1"},        {"--frames", "0", "--seconds", "1"},
        {"--screenshot-at", "nan", "--frames", "1"},
    };
    // Taken by value because the common options are appended to each row.
    for (auto args : bad) {
        const std::string shown = args[0] + " " + args[1];
        args.insert(args.end(), {"--headless", "--data-dir", data()});
        auto r = RunOvertake(args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        // The message has to name the option at fault, as in "overtake: --seconds takes".
        EXPECT_NE(r.err.find("overtake: " + args[0] + " takes"), std::string::npos) << shown << "\n" << r.err;
    }
}

// The 100,000 characters arrive as an option's value, as an option's name and as a prefs value. In
// each case the whole of stderr stays under 1000 bytes and gives the length.
TEST_F(Cli, ALongBadArgumentIsQuotedInPartWithItsLength) {
    const std::string huge(100'000, 'x');
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--now", huge},
                                                 std::vector<std::string>{"--" + huge},
                                                 std::vector<std::string>{"prefs", "set", "k", "int", huge}}) {
        auto r = RunOvertake(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_LT(r.err.size(), 1000u) << args[0];
        EXPECT_NE(r.err.find(" bytes)"), std::string::npos) << r.err.substr(0, 1000);
    }
}

TEST_F(Cli, HeadlessRunWritesTheLogFileAndRepeatsWithTheSameSeed) {
    std::string log1 = dir / "one.log", log2 = dir / "two.log";
    auto a = RunOvertake({"--headless", "--frames", "600", "--seed", "1", "--data-dir", data(), "--log", log1});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Uses the same data directory as the first run, because the starting line of the log names it
    // and another path would make the two logs differ. Only the log file changes.
    auto b = RunOvertake({"--headless", "--frames", "600", "--seed", "1", "--data-dir", data(), "--log", log2});
    ASSERT_EQ(b.exitCode, 0) << b.err;
    std::string text = ReadFile(log1);
    // An empty log would pass the loop below without a single check.
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("INFO: ") || line.starts_with("WARN: ") || line.starts_with("ERROR: ")) << line;
    EXPECT_NE(text.find("INFO: Overtake starting: headless backend, desktop host, seed 1, data directory " + data() + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("INFO: Overtake stopped after 600 frames\n"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(log2), text);
}

// The display variables are emptied and --headless is left out, so the program has to find out by
// itself that it has no window. Two seconds at 60 frames a second make the 120 frames expected in
// the log.
TEST_F(Cli, SecondsCountUnscaledTimeAndWindowlessRunSaysItIsHeadless) {
    std::string log = dir / "run.log";
    auto r = RunOvertake({"--seconds", "2", "--seed", "3", "--data-dir", data(), "--log", log},
                         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos);
    EXPECT_NE(ReadFile(log).find("stopped after 120 frames"), std::string::npos) << ReadFile(log);
}

TEST_F(Cli, UnusableDataDirectoryStopsWithExitThree) {
    std::string file = dir / "plain-file";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts. A plain file cannot hold a folder, which makes "/sub" below it impossible to
    // create.
    std::ofstream(file) << "x";
    auto r = RunOvertake({"--headless", "--frames", "1", "--data-dir", file + "/sub"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("overtake: data directory " + file + "/sub cannot be used: cannot create it"),
              std::string::npos)
        << r.err;
    // Exactly one line: the reason alone, without the usage text.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    auto p = RunOvertake({"prefs", "list", "--data-dir", file});
    EXPECT_EQ(p.exitCode, 3);
}

TEST_F(Cli, DefaultDataDirectoryIsThePerUserOne) {
    std::string home = dir / "home";
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to .local/share under HOME.
    // That home folder does not exist yet either, and the command has to create the whole path.
    auto r = RunOvertake({"prefs", "set", "k", "int", "1"}, {"HOME=" + home, "XDG_DATA_HOME="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/overtake/prefs.sqlite3"));
}

TEST_F(Cli, PrefsRoundTripOfAllThreeTypes) {
    auto run = [&](std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data());
        return RunOvertake(args);
    };
    // The lowest 32-bit integer, to show that the full range survives the trip.
    EXPECT_EQ(run({"prefs", "set", "gems", "int", "-2147483648"}).exitCode, 0);
    EXPECT_EQ(run({"prefs", "set", "volume", "float", "0.35"}).exitCode, 0);
    // Holds a real tab and a real newline. The list writes them as \t and \n to keep one
    // preference to a line with tabs between its columns, while get prints the value as it is and
    // adds a newline.
    EXPECT_EQ(run({"prefs", "set", "QuarvelStudio.kvq", "string", "{\"a\": 1}\tand\nmore"}).exitCode, 0);
    // Stored as a string, so the leading zeros have to stay.
    EXPECT_EQ(run({"prefs", "set", "car00", "string", "001"}).exitCode, 0);

    auto list = run({"prefs", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // Sorted by key with capitals before small letters, which puts QuarvelStudio.kvq first
    // although it was set third.
    EXPECT_EQ(list.out,
              "QuarvelStudio.kvq\tstring\t{\"a\": 1}\\tand\\nmore\n"
              "car00\tstring\t001\n"
              "gems\tint\t-2147483648\n"
              "volume\tfloat\t0.35\n");
    EXPECT_EQ(run({"prefs", "get", "gems"}).out, "-2147483648\n");
    EXPECT_EQ(run({"prefs", "get", "volume"}).out, "0.35\n");
    EXPECT_EQ(run({"prefs", "get", "QuarvelStudio.kvq"}).out, "{\"a\": 1}\tand\nmore\n");
    EXPECT_EQ(run({"prefs", "delete", "gems"}).exitCode, 0);
    auto missing = run({"prefs", "get", "gems"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no preference 'gems'"), std::string::npos);
    // The key is already gone, so a second delete reports it as missing with exit code 1.
    EXPECT_EQ(run({"prefs", "delete", "gems"}).exitCode, 1);
}

// Among the rows, 2147483648 is one more than the largest 32-bit integer, and "12x" starts with a
// valid number but does not end with one.
TEST_F(Cli, PrefsBadUsageIsExitTwoAndChangesNothing) {
    const std::vector<std::vector<std::string>> bad = {
        {"prefs"},
        {"prefs", "show"},
        {"prefs", "list", "extra"},
        {"prefs", "get"},
        {"prefs", "set", "k", "int"},
        {"prefs", "set", "k", "int", "12x"},
        {"prefs", "set", "k", "int", "2147483648"},
        {"prefs", "set", "k", "float", "nan"},
        {"prefs", "set", "k", "float", "inf"},
        {"prefs", "set", "k", "double", "1"},
        {"prefs", "set", "", "int", "1"},
        {"prefs", "delete"},
    };
    for (auto args : bad) {
        args.push_back("--data-dir");
        args.push_back(data());
        auto r = RunOvertake(args);
        // The two words appended above mean that args[1] exists even for the row that is just
        // "prefs".
        EXPECT_EQ(r.exitCode, 2) << args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: overtake"), std::string::npos);
    }
    // The refused set commands used this same directory, so an empty list shows that none of them
    // stored a value.
    auto list = RunOvertake({"prefs", "list", "--data-dir", data()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "");
}

TEST_F(Cli, PrefsReadCommandsLeaveAMissingOrDamagedStoreAlone) {
    for (const std::vector<std::string>& read : {std::vector<std::string>{"prefs", "list"},
                                                 std::vector<std::string>{"prefs", "get", "gems"}}) {
        SCOPED_TRACE(read[1]);
        // Each command gets its own folder, so the damaged file made for list is not there when
        // get looks for a missing store.
        std::string data = dir / ("data-" + read[1]);
        auto args = read;
        args.insert(args.end(), {"--data-dir", data});
        // Nothing there: nothing to show, and nothing made.
        auto empty = RunOvertake(args);
        // Listing nothing is a success, but asking for one key that is not there is exit code 1.
        EXPECT_EQ(empty.exitCode, read[1] == "list" ? 0 : 1) << empty.err;
        EXPECT_EQ(empty.out, "");
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite3"));

        std::filesystem::create_directories(data);
        const std::string junk = "a damaged store" + std::string(5000, '!');
        std::ofstream(data + "/prefs.sqlite3", std::ios::binary) << junk;
        auto damaged = RunOvertake(args);
        EXPECT_EQ(damaged.exitCode, 3);
        EXPECT_NE(damaged.err.find(data + "/prefs.sqlite3"), std::string::npos) << damaged.err;
        // The bytes must be the same as before: a read command neither repairs nor replaces a
        // store it cannot open.
        EXPECT_EQ(ReadFile(data + "/prefs.sqlite3"), junk);
        // No journal, backup or other file may appear next to it.
        for (const auto& entry : std::filesystem::directory_iterator(data))
            EXPECT_EQ(entry.path().filename(), "prefs.sqlite3");
    }
}

TEST_F(Cli, DumpSceneWritesTheActiveScene) {
    std::string dump = dir / "scene.json";
    auto r = RunOvertake({"--headless", "--frames", "3", "--scene", "1", "--data-dir", data(), "--dump-scene", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text = ReadFile(dump);
    EXPECT_NE(text.find("\"index\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"name\": \"MainMenu\""), std::string::npos) << text;
    // The folders on the way to this file do not exist and are not made, so the dump fails and the
    // run ends with exit code 3.
    auto bad = RunOvertake({"--headless", "--frames", "1", "--data-dir", data(), "--dump-scene", dir / "no/such/dir/x.json"});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.err.find("Cannot write the scene dump"), std::string::npos) << bad.err;
}

}  // namespace
