// The store as the player's processes meet it: two copies of the game on one data directory,
// the save notice after a damaged or locked store, and the prefs command on a read-only
// directory and with control bytes in what it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the real game binary against a prefs store in a temporary directory and judges it from
// outside, by exit codes, log and scene dump text, command output and direct SQLite queries. The
// fixture gives each test a fresh directory and derives the store path from it, so no state passes
// between tests. Tests that need trouble set it up first: a live first process, a damaged file, a
// held write lock or changed directory modes. Then they run the game and read what it left.
// Helpers look for a row, look for a lock without taking it, and run the binary under another user
// id.
class StoreProcess : public ::testing::Test {
protected:
    TempDir dir;
    std::string data() const { return dir / "data"; }
    std::string store() const { return data() + "/prefs.sqlite3"; }

    static bool HasRow(const std::string& file, const std::string& key) {
        // Opened read-only, so polling for a store that does not exist yet cannot create it; a
        // missing file, table or row gives false.
        sqlite3* db = nullptr;
        bool found = false;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                found = sqlite3_step(st) == SQLITE_ROW;
            }
            sqlite3_finalize(st);
        }
        // Closed after a failed open too, because SQLite normally hands back a handle that still
        // has to be released.
        sqlite3_close(db);
        return found;
    }
};

// True once some process holds a flock on `file` (seen in /proc/locks, without taking it).
bool Flocked(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    // In /proc/locks the inode ends the major:minor:inode field. The colon and the space pin both
    // ends, so inode 12 matches neither 112 nor 120.
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    while (std::getline(locks, line))
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

// A second game on the data directory of a running one saves nothing of its own: here the first
// one's store lost a row it once wrote, which the second would write back at its start.
TEST_F(StoreProcess, ASecondCopyOnTheSameDataDirectoryWritesNothing) {
    fs::create_directories(data());
    std::vector<std::string> args{OVERTAKE_BINARY, "--headless", "--seconds", "100000", "--data-dir", data()};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, OVERTAKE_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The first game writes its free cars once its store is open (and the directory is its).
    bool held = false;
    // Up to 1000 looks 10 ms apart give the first game about ten seconds. The assignment inside
    // the condition keeps the last answer for the checks below.
    for (int i = 0; i < 1000 && !(held = HasRow(store(), "car00")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Read while the first game is still alive: its flock goes away when it dies.
    const bool locked = Flocked(data() + "/instance.lock");

    bool removed = false;
    if (held) {
        sqlite3* db = nullptr;
        // The first game still has this store open, so the delete waits up to five seconds for a
        // lock instead of failing at once.
        removed = sqlite3_open(store().c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                  sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'car00'", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    }
    const std::string log = dir / "second.log", dump = dir / "second.json";
    // Run only when the setup worked. A failed setup is not asserted here, since a fatal assertion
    // would return and leave the first game running; the checks come after it is killed and
    // reaped.
    auto second = held && removed ? RunOvertake({"--headless", "--frames", "10", "--data-dir", data(), "--log", log,
                                                  "--dump-scene", dump})
                                  : testing_support::RunResult{};
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(held) << "the first game never opened its store";
    ASSERT_TRUE(removed);
    EXPECT_TRUE(locked) << "the first game holds the directory's lock";
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // The row was deleted while the first game ran, so finding it now means that something wrote
    // it back.
    EXPECT_FALSE(HasRow(store(), "car00")) << "the second copy wrote into the first one's store";
    EXPECT_NE(ReadFile(log).find("Another copy of the game is using " + data()), std::string::npos) << ReadFile(log);
    EXPECT_NE(ReadFile(dump).find("Overtake is already running"), std::string::npos);
}

// What the first screen says when the store had to be set aside, or cannot be written.
TEST_F(StoreProcess, TheFirstScreenSaysWhatBecameOfTheSave) {
    fs::create_directories(data());
    // The text takes the place of SQLite's file header, so this cannot open as a database. The
    // temporary stream closes at the end of the statement, which puts the bytes in the file before
    // the game starts.
    std::ofstream(store(), std::ios::binary) << "not a store" << std::string(5000, '#');
    const std::string dump = dir / "replaced.json";
    // The fixed clock makes the kept file's name predictable: 2025-03-07T21:05:00Z becomes the
    // suffix 20250307T210500Z.
    auto replaced = RunOvertake({"--headless", "--frames", "5", "--data-dir", data(), "--now", "2025-03-07T21:05:00Z",
                                 "--dump-scene", dump});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_NE(ReadFile(dump).find("Your saved game could not be read. It was kept as "
                                  "prefs.sqlite3.corrupt-20250307T210500Z, and a new game started."),
              std::string::npos);

    // Another program holds the store's write lock for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would take none until its first statement
    // needed one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string locked = dir / "locked.json";
    auto run = RunOvertake({"--headless", "--frames", "5", "--data-dir", data(), "--dump-scene", locked});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(ReadFile(locked).find("Progress could not be saved: the save is in use by another copy of the game"),
              std::string::npos);
    // The first run already replaced the damaged file, so this run must report the lock alone.
    EXPECT_EQ(ReadFile(locked).find("Your saved game could not be read"), std::string::npos) << "said once";
}

// Runs the game as `user` (when the tests run as root, a read-only directory is read-only only
// to someone else).
testing_support::RunResult RunAs(uid_t uid, gid_t gid, const std::vector<std::string>& args, const TempDir& io) {
    testing_support::RunResult r;
    const std::string out = io / "out", err = io / "err";
    pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before the ids change, with the test's own rights. O_TRUNC lets a second call
        // reuse the same directory without old output showing through.
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // The group goes first: once root is given up, the process may no longer change it. Exit
        // code 126 marks a failed switch, 127 a failed exec.
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
        std::vector<std::string> all{OVERTAKE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execve(OVERTAKE_BINARY, argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and reports -1, which no check for 0 accepts.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

TEST_F(StoreProcess, PrefsReadsASoundStoreOnAReadOnlyDirectory) {
    // The store has to be made while the directory can still be written.
    ASSERT_EQ(RunOvertake({"prefs", "set", "gems", "int", "42", "--data-dir", data()}).exitCode, 0);
    ::chmod(data().c_str(), 0755);
    ::chmod(store().c_str(), 0644);
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    // Root ignores the permission bits, so mode 0555 would prove nothing; the commands then run as
    // nobody, who is made owner of the directory and the store.
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "running as root with no other user to be";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        ::chmod(dir.path().c_str(), 0755);
        ASSERT_EQ(::chown(data().c_str(), uid, gid), 0);
        ASSERT_EQ(::chown(store().c_str(), uid, gid), 0);
    }
    ::chmod(data().c_str(), 0555);
    TempDir io;
    ::chmod(io.path().c_str(), 0777);
    auto list = RunAs(uid, gid, {"prefs", "list", "--data-dir", data()}, io);
    auto get = RunAs(uid, gid, {"prefs", "get", "gems", "--data-dir", data()}, io);
    ::chmod(data().c_str(), 0755);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("gems\tint\t42\n"), std::string::npos) << list.out << list.err;
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "42\n");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data())) left.push_back(e.path().filename());
    // The exact list also shows that reading left no journal, lock or other side file behind.
    EXPECT_EQ(left, std::vector<std::string>{"prefs.sqlite3"});
}

TEST_F(StoreProcess, PrefsWritesTerminalControlBytesAsEscapes) {
    struct Case {
        std::string key, value, listed, got;
    } cases[] = {
        {"colour", "\x1b[31mred", "colour\tstring\t\\x1B[31mred\n", "\\x1B[31mred\n"},
        {"bell\x07", "a\tb\\c", "bell\\x07\tstring\ta\\tb\\\\c\n", "a\tb\\c\n"},
        {"title", "\x1b]0;owned\x07", "title\tstring\t\\x1B]0;owned\\x07\n", "\\x1B]0;owned\\x07\n"},
        {"c1", "\xc2\x9b" "2J and \xc3\xa9", "c1\tstring\t\\xC2\\x9B2J and \xc3\xa9\n", "\\xC2\\x9B2J and \xc3\xa9\n"},
        {"del", "x\x7fy\r", "del\tstring\tx\\x7Fy\\r\n", "x\\x7Fy\\x0D\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A directory for each case, so the list holds exactly one record and can be compared
        // whole.
        TempDir d;
        ASSERT_EQ(RunOvertake({"prefs", "set", c.key, "string", c.value, "--data-dir", d.path()}).exitCode, 0);
        auto list = RunOvertake({"prefs", "list", "--data-dir", d.path()});
        EXPECT_EQ(list.out, c.listed);
        // The key is passed raw, as it was set, not in the escaped form the list prints.
        auto get = RunOvertake({"prefs", "get", c.key, "--data-dir", d.path()});
        EXPECT_EQ(get.out, c.got);
    }
}

}  // namespace
