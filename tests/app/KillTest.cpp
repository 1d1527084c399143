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
#include <fstream>
#include <functional>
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

// How many times a line starting with `prefix` is in the log, whole lines only.
int CountWholeLines(const std::string& log, const std::string& prefix) {
    int n = 0;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        if (log.compare(at, prefix.size(), prefix) == 0) ++n;
        at = end + 1;
    }
    return n;
}

// Starts the game and kills it: `after` seconds after the start, or, when `afterLine` is not
// negative, that long after the log shows its `occurrence`-th line starting with `line` (so the
// kill falls in or just after the save that line follows, whatever the machine's speed). True
// when the game was still running then.
bool RunAndKill(const std::vector<std::string>& args, const std::string& log, double after, double afterLine,
                const std::string& line = kWonLine, int occurrence = 1, double patience = 4.0) {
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
    if (afterLine < 0.0) {
        SleepSeconds(after);
    } else {
        // Looked for every few milliseconds; a game that never gets there is killed anyway.
        const int looks = static_cast<int>(patience / 0.002);
        // Only what the log gained since the last look is read, up to its last whole line.
        std::string tail;
        std::streamoff read = 0;
        int found = 0;
        auto look = [&] {
            std::ifstream in(log, std::ios::binary);
            in.seekg(read);
            std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            read += static_cast<std::streamoff>(more.size());
            tail += more;
            const std::size_t whole = tail.rfind('\n');
            if (whole == std::string::npos) return found;
            found += CountWholeLines(tail.substr(0, whole + 1), line);
            tail.erase(0, whole + 1);
            return found;
        };
        for (int i = 0; i < looks && look() < occurrence; ++i) {
            int st = 0;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                // Its time limit is far off: it crashed or refused to start.
                ADD_FAILURE() << "the game ended by itself (status " << st << "): " << ReadFile(log + ".stderr").substr(0, 2000);
                return false;
            }
            SleepSeconds(0.002);
        }
        SleepSeconds(afterLine);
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
    std::string record;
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
        c.record = record;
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

// ---- Every kind of save --------------------------------------------------------------------
// The explorer makes every kind of save the game has; its rule checker logs each once it is on
// disk ("Save seen: KIND: RECORD"). Each kind is killed right after that line, and at a random
// moment up to a second and a half later (in the saves that follow it, or between them); then
// the store must be sound and hold that record, or one saved after it, never an older one. And
// the game must start and play on what the kill left.
//
// OVERTAKE_SAVE_KILLS sets how many kills per kind (two by default: one right after, one at
// random; the soak asks for more).

struct SaveKind {
    const char* name;
    int occurrences;  // how many the explorer's tour makes early on: the kills take turns among them
};
constexpr SaveKind kSaveKinds[] = {{"start", 3},      {"settings", 2},   {"refill", 1},   {"daily bonus", 3},
                                   {"day reward", 3}, {"win", 1},        {"purchase", 2}, {"unlock", 2}};
constexpr const char* kSaveLine = "INFO: Save seen: ";
// The tour reaches its last kind of save (an unlock) some fifteen seconds in on the sanitizer
// build; a loaded machine gets ample room beyond that.
constexpr double kTourPatience = 120.0;
constexpr double kRightAfterMax = 0.02;

// A key's value in the store, "" when it is not there.
std::string StoredValue(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

int SaveKills() {
    const char* v = std::getenv("OVERTAKE_SAVE_KILLS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 2;
}

// The records the log says were saved, oldest first (whole lines only).
std::vector<std::string> SavedRecords(const std::string& log) {
    std::vector<std::string> records;
    const std::string prefix = kSaveLine;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        if (log.compare(at, prefix.size(), prefix) == 0) {
            const std::size_t json = log.find(": {", at + prefix.size());
            if (json != std::string::npos && json < end) records.push_back(log.substr(json + 2, end - json - 2));
        }
        at = end + 1;
    }
    return records;
}

void WriteAdsJson(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    // The stand-in network's identifiers, new each time: they name no account.
    std::random_device device;
    auto hex = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "0123456789abcdef"[device() % 16];
        return s;
    };
    std::ofstream(dataDir + "/ads.json")
        << "{\"appId\":\"a" << hex(13) << "\",\"appKey\":\"" << hex(33) << "\",\"interstitialId\":\"b" << hex(13)
        << "\",\"rewardedId\":\"c" << hex(13)
        << "\",\"simulation\":{\"loadDelayMin\":0.5,\"loadDelayMax\":1.5,\"interstitialSeconds\":0.5,\"rewardedSeconds\":1}}";
}

class KillAtEverySave : public ::testing::TestWithParam<SaveKind> {};

TEST_P(KillAtEverySave, LeavesASoundStoreWithThatSaveOrALaterOne) {
    const SaveKind kind = GetParam();
    const std::string line = std::string(kSaveLine) + kind.name + ": ";
    std::mt19937 random(std::hash<std::string>{}(kind.name));
    std::uniform_real_distribution<double> later(0.0, 1.5), rightAfter(0.0, kRightAfterMax);
    for (int i = 0; i < SaveKills(); ++i) {
        TempDir dir;
        const std::string data = dir / "data";
        const std::string log = dir / "run.log";
        WriteAdsJson(data);
        const int occurrence = 1 + i / 2 % kind.occurrences;
        const double wait = i % 2 == 0 ? rightAfter(random) : later(random);
        const std::string seed = std::to_string(1 + i / 2);
        const bool running = RunAndKill({"--headless", "--explore", "--seed", seed, "--now", "2025-03-07T21:05:00Z", "--seconds",
                                         "100000", "--data-dir", data, "--log", log},
                                        log, 0.0, wait, line, occurrence, kTourPatience);
        const std::string text = ReadFile(log);
        const std::string where = std::string("kill ") + std::to_string(i) + " after " + kind.name + " #" +
                                  std::to_string(occurrence) + " (+" + std::to_string(wait) + " s, seed " + seed + ")";
        ASSERT_GE(CountWholeLines(text, line), occurrence) << where << ": the explorer never made that save";
        ASSERT_TRUE(running) << where << ": the game was not running when killed";

        const StoreCheck c = CheckStore(data + "/prefs.sqlite3");
        ASSERT_EQ(c.integrity, "ok") << where;
        ASSERT_TRUE(c.hasRecord) << where << ": the save record is gone";
        // What the log proves saved last; a save after it may have finished unlogged.
        const std::vector<std::string> saved = SavedRecords(text);
        ASSERT_FALSE(saved.empty()) << where;
        if (c.record != saved.back()) {
            for (std::size_t k = 0; k + 1 < saved.size(); ++k)
                ASSERT_NE(c.record, saved[k]) << where << ": the store went back to save " << k << " of " << saved.size()
                                              << "; the last finished save was " << saved.back();
        }
        if (std::string(kind.name) == "unlock") {
            // The car and its price are kept together: the car bought is unlocked in the store.
            const std::string key = "car0" + std::to_string(occurrence);
            EXPECT_EQ(StoredValue(data + "/prefs.sqlite3", key), "0" + std::to_string(occurrence) + "1") << where;
        }

        // The game starts and plays on what the kill left.
        auto next = RunOvertake({"--headless", "--autopilot", "--scene", "1", "--seconds", "3", "--data-dir", data});
        ASSERT_EQ(next.exitCode, 0) << where << ": " << next.err.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(KillTest, KillAtEverySave, ::testing::ValuesIn(kSaveKinds),
                         [](const ::testing::TestParamInfo<SaveKind>& p) {
                             std::string name = p.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
