/*
 * Checks the desktop host's parts, largely against real files and child processes in temporary
 * directories. Environment variables are replaced through ScopedEnv or the table behind FakeEnv.
 * Separate tests cover choosing a data directory, making it and probing it for writing, and
 * claiming it with a lock. Addresses go to an opener program that runs on its own, so those tests
 * poll for the file a small script leaves behind.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/host/Host.h"
#include "platform/host/desktop/AddressOpener.h"
#include "platform/host/desktop/DataDirectory.h"
#include "platform/host/desktop/InstanceLock.h"
#include "platform/log/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace eng;
using testing_support::TempDir;

namespace {

// A missing key reads as an unset variable, a key with "" as one set but empty. The map keeps bare
// pointers, so the strings must outlive the lookups, as literals do.
std::map<std::string, const char*> gEnv;
const char* FakeEnv(const char* name) {
    auto it = gEnv.find(name);
    return it == gEnv.end() ? nullptr : it->second;
}

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. A path
// that can't be read gives 0, which matches none of the modes expected here.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

// The build's host is the desktop's; it asks the window for OpenGL ES only when the product's
// GLES setting says so (a desktop trying the phone's shaders).
TEST(DesktopHostFactory, TheProductsGlesSettingAloneAsksForOpenGlEs) {
    const struct {
        const char* value;
        bool gles;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        testing_support::ScopedEnv env("HOSTTEST_GLES", c.value);
        std::unique_ptr<Host> host = MakeHost({"Host test", "host-test", "HOSTTEST_"});
        EXPECT_STREQ(host->name(), "desktop");
        EXPECT_EQ(host->PrefersGles(), c.gles);
        EXPECT_FALSE(host->ReportsLifecycle()) << "the desktop's window reports focus and visibility";
    }
}

TEST(DesktopDataDirectory, OnlyAbsolutePathsFromTheEnvironmentAreUsed) {
    struct Case {
        const char* home;
        const char* xdg;
        const char* want;  // empty: refused
    } cases[] = {
        {"/home/p", nullptr, "/home/p/.local/share/game"},
        {"/home/p/", "", "/home/p/.local/share/game"},
        {"/home/p", "relative/data", "/home/p/.local/share/game"},
        {"/home/p", "/data/", "/data/game"},
        {"", "/data", "/data/game"},
        {"", nullptr, ""},
        {"", "", ""},
        {nullptr, nullptr, ""},
        {"relative/home", nullptr, ""},
        {".", "relative", ""},
        {"/", nullptr, "/.local/share/game"},
    };
    // XDG_DATA_HOME wins when it is absolute: "/data/" gives "/data/game". Empty or relative, it
    // is passed over for HOME, so "relative/data" with "/home/p" gives
    // "/home/p/.local/share/game". With neither usable the result is empty and the reason names
    // HOME.
    for (const Case& c : cases) {
        gEnv.clear();
        if (c.home) gEnv["HOME"] = c.home;
        if (c.xdg) gEnv["XDG_DATA_HOME"] = c.xdg;
        std::string why;
        std::string dir = desktop::XdgDataDirectory("game", &FakeEnv, why);
        EXPECT_EQ(dir, c.want) << "HOME=" << (c.home ? c.home : "(unset)") << " XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
        if (dir.empty()) {
            EXPECT_NE(why.find("HOME"), std::string::npos) << why;
        }
    }
}

TEST(DesktopDataDirectory, MadeOwnerOnlyWithItsParentsAndExistingOnesKeepTheirMode) {
    TempDir tmp;
    std::string made = tmp / "a/b/game";
    std::string why;
    ASSERT_TRUE(desktop::PrepareDirectory(made, why)) << why;
    EXPECT_EQ(ModeOf(made), 0700u);
    EXPECT_EQ(ModeOf(tmp / "a/b"), 0700u);
    EXPECT_EQ(ModeOf(tmp / "a"), 0700u);

    std::string existing = tmp / "shared";
    // The process umask can take bits away from mkdir's mode, so the chmod after it makes sure of
    // 0755.
    ASSERT_EQ(::mkdir(existing.c_str(), 0755), 0);
    ::chmod(existing.c_str(), 0755);
    ASSERT_TRUE(desktop::PrepareDirectory(existing, why)) << why;
    EXPECT_EQ(ModeOf(existing), 0755u) << "a directory the player made is theirs";
}

TEST(DesktopDataDirectory, TheWriteProbeLeavesNothingAndAKilledStartsProbeIsRemoved) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed probe" : "named probe");
        TempDir tmp;
        std::string dir = tmp / "game";
        std::filesystem::create_directories(dir);
        // What a start killed in the middle of its probe leaves, beside files that only look alike.
        std::string stale = dir + "/" + desktop::kProbePrefix + "12345";
        std::ofstream(stale) << "x";
        // Shares the prefix but has no number after it, so a sweep by prefix alone would wrongly
        // take it.
        std::ofstream(dir + "/" + desktop::kProbePrefix + "notes") << "keep";
        std::ofstream(dir + "/prefs.sqlite3") << "keep";
        std::string why;
        ASSERT_TRUE(desktop::PrepareDirectory(dir, why, unnamed)) << why;
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir)) left.insert(e.path().filename().string());
        EXPECT_EQ(left, (std::set<std::string>{std::string(desktop::kProbePrefix) + "notes", "prefs.sqlite3"}));
    }
}

TEST(DesktopAddressOpener, PassesOnlyTheSessionsVariables) {
    // DISPLAYX begins like DISPLAY, so that name has to match whole, not by its first letters. The
    // entries are writable arrays because the list, like environ, is made of char* and ends in
    // nullptr.
    char a[] = "DISPLAY=:5", b[] = "OVERTAKE_ADS_APP_KEY=0123456789abcdef0123456789abcdef0", c[] = "LC_ALL=C.UTF-8",
         d[] = "PATH=/usr/bin", e[] = "AWS_SECRET_ACCESS_KEY=x", f[] = "LD_PRELOAD=/tmp/evil.so", g[] = "HOME=/home/p",
         h[] = "XAUTHORITY=/run/x", i[] = "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/bus", j[] = "DISPLAYX=1",
         k[] = "WAYLAND_DISPLAY=wayland-0", l[] = "XDG_RUNTIME_DIR=/run/user/1", m[] = "LANG=en_US.UTF-8";
    char* env[] = {a, b, c, d, e, f, g, h, i, j, k, l, m, nullptr};
    std::vector<std::string> clean = desktop::CleanEnvironment(env);
    EXPECT_EQ(clean, (std::vector<std::string>{"DISPLAY=:5", "LC_ALL=C.UTF-8", "PATH=/usr/bin", "HOME=/home/p",
                                               "XAUTHORITY=/run/x", "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/bus",
                                               "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=/run/user/1",
                                               "LANG=en_US.UTF-8"}));
}

TEST(DesktopAddressOpener, TheOpenerGetsTheAddressAloneAndNoSecrets) {
    TempDir tmp;
    std::string out = tmp / "seen";
    std::string opener = tmp / "opener";
    // The temporary stream closes at the end of the statement, which matters because Linux can
    // refuse to run a file still open for writing. The script records its argument count, its
    // first argument and its environment.
    std::ofstream(opener) << "#!/bin/sh\n{ echo \"args=$#:$1\"; env; } > '" << out << "'\n";
    ::chmod(opener.c_str(), 0700);
    testing_support::ScopedEnv display("DISPLAY", ":77");
    desktop::AddressOpener o(opener);
    std::string why;
    {
        testing_support::ScopedEnv key("OVERTAKE_ADS_APP_KEY", "0123456789abcdef0123456789abcdef0");
        // A shell would end the command at the semicolon and run touch. Passed as one argument,
        // the text arrives unchanged and the count is 1.
        ASSERT_TRUE(o.Open("https://example.com/a;touch${IFS}x", why)) << why;
    }
    std::string seen;
    // Open does not wait for the opener's output, so this polls for up to 200 x 10 ms, about 2 s.
    // PATH= comes from env, which runs after the echo, so once it is seen the argument line is
    // there too.
    for (int i = 0; i < 200 && seen.find("PATH=") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        seen.assign(std::istreambuf_iterator<char>(in), {});
    }
    o.Reap();
    EXPECT_NE(seen.find("args=1:https://example.com/a;touch${IFS}x\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("DISPLAY=:77"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("0123456789abcdef"), std::string::npos) << seen;
    EXPECT_FALSE(std::filesystem::exists(tmp / "x"));

    desktop::AddressOpener missing("no-such-address-opener");
    EXPECT_FALSE(missing.Open("https://example.com/", why));
    EXPECT_EQ(why, "no-such-address-opener is not installed");
}

// The browser is handed the terminal's descriptors and nothing else the game holds open: here a
// descriptor left inheritable on purpose, as a library might, and the log file.
TEST(DesktopAddressOpener, TheOpenerInheritsNoDescriptorOfTheGames) {
    TempDir tmp;
    const std::string out = tmp / "seen";
    const std::string opener = tmp / "opener";
    const std::string logFile = tmp / "game.log";
    ASSERT_TRUE(Log::OpenFile(logFile));
    int loose = ::open((tmp / "loose").c_str(), O_WRONLY | O_CREAT, 0600);  // no close-on-exec
    ASSERT_GE(loose, 3);
    // $$ is the script's own process, so the listing shows what it inherited. It is written under
    // another name and moved into place, so the poll below, which stops at the first text it
    // finds, does not read half a listing.
    std::ofstream(opener) << "#!/bin/sh\nls -l /proc/$$/fd > '" << out << ".part'; mv '" << out << ".part' '" << out << "'\n";
    ::chmod(opener.c_str(), 0700);
    desktop::AddressOpener o(opener);
    std::string why;
    ASSERT_TRUE(o.Open("https://example.com/", why)) << why;
    std::string seen;
    for (int i = 0; i < 300 && seen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        seen.assign(std::istreambuf_iterator<char>(in), {});
    }
    o.Reap();
    ::close(loose);
    Log::CloseFile();
    // The two searches below would also pass on empty text, so a script that never ran has to fail
    // here.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.find(tmp / "loose"), std::string::npos) << seen;
    EXPECT_EQ(seen.find(logFile), std::string::npos) << seen;
}

TEST(DesktopInstanceLock, OneHolderPerDirectoryUntilItGoes) {
    TempDir tmp;
    std::string why;
    auto first = std::make_unique<desktop::InstanceLock>();
    ASSERT_TRUE(first->Claim(tmp.path(), why)) << why;
    EXPECT_TRUE(first->Claim(tmp.path(), why)) << "the holder may ask again";
    desktop::InstanceLock second;
    // Refused within one process too: the claim belongs to the lock object, not to the process. A
    // refused lock can still claim another directory.
    EXPECT_FALSE(second.Claim(tmp.path(), why));
    EXPECT_NE(why.find(tmp / desktop::kInstanceLockName), std::string::npos) << why;
    TempDir other;
    EXPECT_TRUE(second.Claim(other.path(), why)) << "another directory is free";
    first.reset();
    desktop::InstanceLock third;
    EXPECT_TRUE(third.Claim(tmp.path(), why)) << "free again once the holder is gone";
    EXPECT_EQ(ModeOf(tmp / desktop::kInstanceLockName), 0600u);
}

}  // namespace
