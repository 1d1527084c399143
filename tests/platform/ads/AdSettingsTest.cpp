/*
 * Checks how advert settings are gathered from ads.json and the environment, how their problems
 * are worded and when the SDK turns adverts off. Most tests write a file into a directory of their
 * own, fill a map that plays the environment and read both into a config that lists its problems
 * as text. The lookup function has no state of its own, so the map reaches it through a global
 * pointer that the fixture sets and clears. The last fixture runs a whole engine to see what the
 * SDK makes of such a config.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSettings.h"
#include "support/EngineFixture.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

constexpr const char* kAppId = "a0123456789abc";
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0";

// Null outside the first fixture, which stands for an environment with nothing in it.
std::map<std::string, std::string>* gEnv = nullptr;

// Answers like getenv: null for a name that is not set. The text belongs to the map and lasts only
// until that entry changes.
const char* FakeEnv(const char* name) {
    if (!gEnv) return nullptr;
    auto it = gEnv->find(name);
    return it == gEnv->end() ? nullptr : it->second.c_str();
}

class AdSettingsTest : public ::testing::Test {
protected:
    AdSettingsTest() {
        // The test's name in the path keeps tests that run at the same time out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("overtake-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        gEnv = &env;
    }
    ~AdSettingsTest() override {
        // Cleared before the map is destroyed with the other members, so the lookup never follows
        // a dangling pointer.
        gEnv = nullptr;
        std::filesystem::remove_all(dir);
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next read. An earlier file is overwritten.
    void Write(const std::string& text) { std::ofstream(dir / "ads.json") << text; }
    // Reads everything afresh on each call. The prefix goes in front of the variable names, giving
    // for instance OVERTAKE_ADS_APP_ID.
    AdConfig Read() { return ReadAdConfig(dir.string(), &FakeEnv, "OVERTAKE_"); }

    std::filesystem::path dir;
    std::map<std::string, std::string> env;
};

// The size test inserts spaces at index 1, right behind the opening brace, and so relies on the
// text starting with it.
const char* kGoodFile = R"({"appId": "a0123456789abc", "appKey": "0123456789abcdef0123456789abcdef0",
  "bannerId": "f00000000000aa", "interstitialId": "b00000000000f1", "rewardedId": "c00000000000e2",
  "simulation": {"loadFailureChance": 0.25, "autoCloseSeconds": 12}})";

TEST_F(AdSettingsTest, ReadsTheFileAndLetsTheEnvironmentOverrideIt) {
    Write(kGoodFile);
    AdConfig c = Read();
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.ids.appId, kAppId);
    EXPECT_EQ(c.ids.rewardedId, "c00000000000e2");
    EXPECT_FLOAT_EQ(c.simulation.loadFailureChance, 0.25f);
    EXPECT_FLOAT_EQ(c.simulation.autoCloseSeconds, 12.f);

    // Only two variables are set; the other identifiers must still come from the file for the
    // config to be in order.
    env["OVERTAKE_ADS_REWARDED_ID"] = "d00000000000e3";
    env["OVERTAKE_ADS_APP_KEY"] = "ffffffffffffffffffffffffffffffff0";
    c = Read();
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.ids.rewardedId, "d00000000000e3");
    EXPECT_EQ(c.ids.appKey, "ffffffffffffffffffffffffffffffff0");
}

TEST_F(AdSettingsTest, TheEnvironmentAloneIsEnoughAndTheBannerIsOptional) {
    env = {{"OVERTAKE_ADS_APP_ID", kAppId},
           {"OVERTAKE_ADS_APP_KEY", kAppKey},
           {"OVERTAKE_ADS_INTERSTITIAL_ID", "b00000000000f1"},
           {"OVERTAKE_ADS_REWARDED_ID", "c00000000000e2"}};
    // No file has been written: a missing ads.json is no problem when the environment supplies
    // what is needed.
    EXPECT_TRUE(Read().ok());
    // Optional means it may be absent, not that it may be wrong: a banner id that is given still
    // gets checked.
    env["OVERTAKE_ADS_BANNER_ID"] = "banner";
    AdConfig c = Read();
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0], "bannerId is malformed");
}

TEST_F(AdSettingsTest, ProblemsNameTheSettingAndNeverItsValue) {
    // Each file has one fault and the text expected for it. An id given as the number 7 counts as
    // malformed, not as missing, and a chance of 2 is out of range because the limit is 1.
    struct Case {
        const char* name;
        std::string file;
        const char* problem;
    } cases[] = {
        {"number for an id", R"({"appId": 7, "appKey": "0123456789abcdef0123456789abcdef0",
            "interstitialId": "b00000000000f1", "rewardedId": "c00000000000e2"})", "appId is malformed"},
        {"short key", R"({"appId": "a0123456789abc", "appKey": "0123456789abcdef0123456789abcdef",
            "interstitialId": "b00000000000f1", "rewardedId": "c00000000000e2"})", "appKey is malformed"},
        {"missing placement", R"({"appId": "a0123456789abc", "appKey": "0123456789abcdef0123456789abcdef0",
            "interstitialId": "b00000000000f1"})", "rewardedId is missing"},
        {"broken JSON around the key", R"({"appId": "a0123456789abc", "appKey": 0123456789abcdef0123456789abcdef0})",
         "ads.json is not a JSON object"},
        {"chance above one", R"({"appId": "a0123456789abc", "appKey": "0123456789abcdef0123456789abcdef0",
            "interstitialId": "b00000000000f1", "rewardedId": "c00000000000e2",
            "simulation": {"showFailureChance": 2}})", "simulation.showFailureChance is out of range"},
        // Found by fuzzing: a time past what a float holds became an endless wait.
        {"time past a float", R"({"appId": "a0123456789abc", "appKey": "0123456789abcdef0123456789abcdef0",
            "interstitialId": "b00000000000f1", "rewardedId": "c00000000000e2",
            "simulation": {"retryDelay": 1e300}})", "simulation.retryDelay is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        AdConfig config = Read();
        ASSERT_FALSE(config.ok());
        // Searches the list instead of comparing all of it, since one fault may bring other
        // problems along.
        EXPECT_NE(std::find(config.problems.begin(), config.problems.end(), c.problem), config.problems.end())
            << AdsOffMessage(config);
        std::string line = AdsOffMessage(config);
        // Searches for the first 32 digits, not all 33, so the check also catches the short key,
        // which lacks the last one.
        EXPECT_EQ(line.find("0123456789abcdef0123456789abcdef"), std::string::npos) << line;
    }
}

TEST_F(AdSettingsTest, OnlyARegularFileOfAtMostAMegabyteIsRead) {
    testing_support::TempDir other;
    // Takes its directory from the object above, which is declared first and therefore destroyed
    // last.
    testing_support::HostileFiles files(other);
    const std::string ads = (dir / "ads.json").string();
    // Reading a FIFO can block and an endless device never comes to an end, so the kind of file
    // has to be known before it is read. Links are followed: the reason names what they point to.
    // The oversized file is still valid JSON, as the spaces go behind its brace, so size alone
    // rules it out.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string why;
    } cases[] = {
        {"a FIFO", [&] { std::filesystem::create_symlink(files.fifo, ads); }, "it is a FIFO, not a regular file"},
        {"over a megabyte",
         [&] { std::ofstream(ads) << std::string(kGoodFile).insert(1, std::string(kMaxAdSettingsBytes, ' ')); },
         "it is larger than 1048576 bytes"},
        {"a directory", [&] { std::filesystem::create_directory(ads); }, "it is a directory, not a regular file"},
        {"an endless device", [&] { std::filesystem::create_symlink(files.endless, ads); },
         "it is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not its target. Without this the next case would write through
        // the link left by the FIFO case instead of creating a file.
        std::filesystem::remove_all(ads);
        c.make();
        AdConfig config = Read();
        ASSERT_FALSE(config.ok());
        EXPECT_TRUE(config.problems.front().starts_with(ads + " cannot be read: " + c.why)) << config.problems.front();
    }
    // At the cap it still reads.
    std::filesystem::remove_all(ads);
    std::string padded = kGoodFile;
    // Fills up to exactly the limit: a text of 300 bytes would get 1048576 - 300 = 1048276 spaces.
    // One byte more would be refused.
    padded.insert(1, std::string(kMaxAdSettingsBytes - padded.size(), ' '));
    std::ofstream(ads) << padded;
    EXPECT_TRUE(Read().ok());
}

TEST_F(AdSettingsTest, NoSettingsAtAllSayOneThing) {
    // No directory and an empty map. This gets a flag and a message of its own instead of a list
    // of every missing setting.
    AdConfig c = ReadAdConfig("", &FakeEnv, "OVERTAKE_");
    EXPECT_TRUE(c.nothingSet);
    EXPECT_EQ(AdsOffMessage(c),
              "Adverts are off: no advertising identifiers are set (ads.json in the data directory, or the "
              "OVERTAKE_ADS_* environment variables)");
}

// Uses the engine fixture, which leaves the global map pointer null, so the fake environment has
// no variables here.
class AdSdkSettingsTest : public testing_support::EngineTest {};

TEST_F(AdSdkSettingsTest, MissingSettingsTurnAdvertsOffOnceForTheWholeApp) {
    // An engine with no data directory and an empty environment.
    AdSdk& sdk = engine->Get<AdSdk>();
    const AdConfig& c = sdk.LoadSettings(&FakeEnv);
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(sdk.adsOff());
    sdk.LoadSettings(&FakeEnv);
    sdk.Init(c.ids.appId, c.ids.appKey);  // what the game then passes on
    sdk.Init(kAppId, kAppKey);            // even good ones: off stays off
    sdk.interstitial().AddPlacements({"b00000000000f1"});
    EXPECT_FALSE(sdk.started());
    // Once adverts are off a placement is not even kept, whereas before a start it is held for
    // later.
    EXPECT_EQ(sdk.interstitial().placementCount(), 0);
    // Both counts are needed: one warning, and no line of another level beside it, after two loads
    // and two starts.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
