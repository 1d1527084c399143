/*
 * Sends haptic pulses through the static Haptics::Pulse and reads them back from the current
 * engine's HapticsSystem. The record keeps the order of the pulses, is bounded in size while a
 * separate total goes on counting, and is not needed for a pulse to be accepted when no engine
 * exists.
 */
#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class HapticsTest : public testing_support::EngineTest {};

TEST_F(HapticsTest, PulsesAreRecordedInOrderAndLogNothing) {
    const std::vector<HapticKind> kinds = {HapticKind::SoftImpact, HapticKind::Warning, HapticKind::SoftImpact,
                                           HapticKind::Failure, HapticKind::Selection};
    // SoftImpact comes twice in the list, so a record that merged repeated kinds would fail the
    // comparison.
    for (HapticKind k : kinds) Haptics::Pulse(k);
    EXPECT_EQ(engine->Get<HapticsSystem>().pulses, kinds);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_STREQ(HapticKindName(HapticKind::MediumImpact), "medium impact");
}

TEST_F(HapticsTest, ALongRunKeepsOnlyTheLatestPulsesInFixedStorage) {
    HapticsSystem& h = engine->Get<HapticsSystem>();
    const std::size_t capacity = h.pulses.capacity();
    const int n = 10'000;
    // The last pulse differs from the rest, so looking at the back of the record shows whether the
    // newest one survived the trimming.
    for (int i = 0; i < n; ++i) Haptics::Pulse(i == n - 1 ? HapticKind::Failure : HapticKind::Selection);
    EXPECT_EQ(h.total, n);
    EXPECT_LE(h.pulses.size(), HapticsSystem::kKept);
    // The size is given a range because old pulses may be dropped in batches; after a long run at
    // least half of kKept must remain.
    EXPECT_GE(h.pulses.size(), HapticsSystem::kKept / 2);
    EXPECT_EQ(h.pulses.back(), HapticKind::Failure) << "the newest pulse is kept";
    EXPECT_EQ(h.pulses.capacity(), capacity) << "the record never grew its storage";
}

TEST(HapticsNoEngineTest, APulseWithNoEngineIsDropped) {
    // A plain TEST is used because the fixture would bring an engine along. The assertion stops
    // the test if an earlier one left an engine current.
    ASSERT_FALSE(Engine::HasCurrent());
    Haptics::Pulse(HapticKind::Success);  // must not crash or assert
}

}  // namespace
