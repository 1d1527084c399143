// The scratch layer over the store: while it is on, every kind of write lands in memory and
// every read sees it; dropped, the store reads exactly as before, on disk as in memory.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

class PrefsScratchTest : public testing_support::EngineTest {};

TEST_F(PrefsScratchTest, EveryWriteLandsOnTheScratchLayerAndNoneReachesTheStore) {
    testing_support::TempDir dir;
    engine.reset();
    EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<Engine>(config);

    Prefs::SetInt("level", 3);
    Prefs::SetString("record", "saved");
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("gone", "x");
    const auto before = Prefs::List();
    const std::uint64_t writes = Prefs::Writes();

    Prefs::BeginScratch();
    ASSERT_TRUE(Prefs::scratch());
    EXPECT_TRUE(Prefs::SetInt("level", 9));
    {
        Prefs::Batch batch;
        Prefs::SetString("record", "watched");
        Prefs::SetInt("bestScore", 500);
        EXPECT_TRUE(batch.Commit().ok());
    }
    EXPECT_TRUE(Prefs::DeleteKey("gone"));
    EXPECT_FALSE(Prefs::DeleteKey("never there").changed);
    EXPECT_TRUE(Prefs::CopyRow("record", "record.copy"));
    EXPECT_FALSE(Prefs::CopyRow("record", "level").changed) << "a copy never replaces a key";
    // Reads see the scratch layer over the store.
    EXPECT_EQ(Prefs::GetInt("level"), 9);
    EXPECT_EQ(Prefs::GetString("record"), "watched");
    EXPECT_EQ(Prefs::GetString("record.copy"), "watched");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetString("level", "other type"), "other type");
    ASSERT_TRUE(Prefs::Row("bestScore"));
    EXPECT_EQ(Prefs::Row("bestScore")->type, "int");
    // A scratch row reads as the store writes its numbers.
    const std::string storedVolume = Prefs::Row("volume")->value;
    EXPECT_TRUE(Prefs::SetFloat("volume", 0.5f));
    EXPECT_EQ(Prefs::Row("volume")->value, storedVolume);
    std::vector<std::string> keys;
    for (const PrefEntry& e : Prefs::List()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"bestScore", "level", "record", "record.copy", "volume"}));
    EXPECT_EQ(Prefs::Writes(), writes) << "nothing was asked of the store";

    Prefs::EndScratch();
    EXPECT_FALSE(Prefs::scratch());
    const auto after = Prefs::List();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value);
    }

    // And on disk: a new engine on the same directory reads the store as it was.
    engine.reset();
    engine = std::make_unique<Engine>(config);
    EXPECT_EQ(Prefs::GetInt("level"), 3);
    EXPECT_EQ(Prefs::GetString("record"), "saved");
    EXPECT_TRUE(Prefs::HasKey("gone"));
    EXPECT_FALSE(Prefs::HasKey("bestScore"));
}

}  // namespace
