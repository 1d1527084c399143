// The game killed with SIGKILL at random moments while the autopilot plays and saves, again and
// again on one data directory: after every kill the preferences store opens, is not corrupt,
// and holds at least the last save the game had finished. A save is known to be finished when
// the log has a line written after it returned: a level won ("Winner New Level: N" comes just
// before its save, so any later line proves it), or a replay tapped (the tap is logged after
// its handler, which saved the next level).
//
// OVERTAKE_KILLS sets how many kills (a few dozen by default; the soak asks for hundreds).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

constexpr int kDefaultKills = 24;
// The autopilot wins its first run about a second and a half after the start (sanitizer build):
// kills land before, during and after the first saves.
constexpr double kKillAfterMin = 0.2, kKillAfterMax = 4.0;
// Every other kill waits for a won level and lands up to this long after it: in its save, or
// after the lines that prove it done (the replay tap comes about a second later).
constexpr double kKillAfterWinMax = 1.5;
constexpr const char* kWonLine = "INFO: Winner New Level: ";

int Kills() {
    const char* v = std::getenv("OVERTAKE_KILLS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : kDefaultKills;
}

void SleepSeconds(double s) {
    timespec t{static_cast<time_t>(s), static_cast<long>((s - static_cast<time_t>(s)) * 1e9)};
    while (nanosleep(&t, &t) != 0) {
    }
}

// Starts the game and kills it: `after` seconds after the start, or, when `afterWin` is not
// negative, that long after the log shows a won level (so the kill falls in or just after its
// save, whatever the machine's speed). True when the game was still running then.
bool RunAndKill(const std::vector<std::string>& args, const std::string& log, double after, double afterWin) {
    std::vector<std::string> store{OVERTAKE_BINARY};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (log + ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, OVERTAKE_BINARY, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return false;
    if (afterWin < 0.0) {
        SleepSeconds(after);
    } else {
        // Looked for every few milliseconds; a run that wins nothing for long is killed anyway.
        for (int i = 0; i < 2000 && ReadFile(log).find(kWonLine) == std::string::npos; ++i) {
            int st = 0;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                // Its time limit is far off: it crashed or refused to start.
                ADD_FAILURE() << "the game ended by itself (status " << st << "): " << ReadFile(log + ".stderr").substr(0, 2000);
                return false;
            }
            SleepSeconds(0.002);
        }
        SleepSeconds(afterWin);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The highest level whose save the log proves finished, starting from `level`.
int LevelSavedPerLog(const std::string& log, int level) {
    std::istringstream in(log);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The last line may be torn by the kill; only whole lines count.
    if (!log.empty() && log.back() != '\n' && !lines.empty()) lines.pop_back();
    const std::string won = kWonLine;
    const std::string replay = "INFO: Autopilot tapped GameController.ChangeScreens(replay)";
    int current = level;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(won) && i + 1 < lines.size()) current = std::atoi(lines[i].c_str() + won.size());
        else if (lines[i] == replay) current += 1;
        level = std::max(level, current);
    }
    return level;
}

struct StoreCheck {
    std::string integrity;
    bool hasRecord = false;
    int level = -1;
};

StoreCheck CheckStore(const std::string& file) {
    StoreCheck c;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        c.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return c;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        c.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'QuarvelStudio.kvq'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        c.hasRecord = true;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::smatch m;
        std::string record = text ? text : "";
        if (std::regex_search(record, m, std::regex("\"playerLevel_SR\":(-?[0-9]+)"))) c.level = std::stoi(m[1]);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return c;
}

TEST(KillTest, EveryKillLeavesASoundStoreWithTheLastFinishedSave) {
    TempDir dir;
    const std::string data = dir / "data";
    const int kills = Kills();
    std::mt19937 random(20251207);
    std::uniform_real_distribution<double> after(kKillAfterMin, kKillAfterMax);
    std::uniform_real_distribution<double> afterWin(0.0, kKillAfterWinMax);
    int savedLevel = 0;
    int killedRunning = 0;
    bool storeMade = false;
    for (int i = 0; i < kills; ++i) {
        const std::string log = dir / ("run" + std::to_string(i) + ".log");
        // Half the starts go straight into a run, half through the boot scene and the garage.
        const std::string scene = i % 2 ? "1" : "3";
        killedRunning += RunAndKill({"--headless", "--autopilot", "--seed", std::to_string(i), "--scene", scene,
                                     "--seconds", "100000", "--data-dir", data, "--log", log},
                                    log, after(random), i % 4 >= 2 ? afterWin(random) : -1.0);
        savedLevel = LevelSavedPerLog(ReadFile(log), savedLevel);
        const std::string store = data + "/prefs.sqlite3";
        // A kill before the first start made the store leaves none; once made, it stays.
        if (!storeMade && !std::filesystem::exists(store)) {
            ASSERT_EQ(savedLevel, 0);
            continue;
        }
        storeMade = true;
        const StoreCheck c = CheckStore(store);
        ASSERT_EQ(c.integrity, "ok") << "after kill " << i;
        if (savedLevel > 0) {
            ASSERT_TRUE(c.hasRecord) << "after kill " << i << " the save record is gone";
            ASSERT_GE(c.level, savedLevel) << "after kill " << i << " a finished save is lost";
        }
    }
    EXPECT_GT(killedRunning, kills / 2) << "most kills must find the game still running";
    EXPECT_GT(savedLevel, 1) << "the autopilot never won a run, so no save was tested";
    // And the game starts and plays on what the kills left.
    auto last = RunOvertake({"--headless", "--autopilot", "--scene", "3", "--seconds", "5", "--data-dir", data});
    EXPECT_EQ(last.exitCode, 0) << last.err;
    std::printf("[ kill test ] %d kills (%d while running); the last finished save reached level %d\n", kills, killedRunning,
                savedLevel);
}

}  // namespace
