#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class HapticsTest : public testing_support::EngineTest {};

TEST_F(HapticsTest, PulsesAreRecordedInOrderAndLogNothing) {
    const std::vector<HapticKind> kinds = {HapticKind::SoftImpact, HapticKind::Warning, HapticKind::SoftImpact,
                                           HapticKind::Failure, HapticKind::Selection};
    for (HapticKind k : kinds) Haptics::Pulse(k);
    EXPECT_EQ(engine->Get<HapticsSystem>().pulses, kinds);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_STREQ(HapticKindName(HapticKind::MediumImpact), "medium impact");
}

TEST(HapticsNoEngineTest, APulseWithNoEngineIsDropped) {
    ASSERT_FALSE(Engine::HasCurrent());
    Haptics::Pulse(HapticKind::Success);  // must not crash or assert
}

}  // namespace
