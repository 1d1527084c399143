// Statics registered for reset start over with every engine, so one engine's leftovers never
// reach the next (the tests build hundreds of engines in one process).
#include <gtest/gtest.h>

#include "boot/LoadingScreenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticReset.h"
#include "platform/log/Log.h"

namespace {

int gCounter = 0;
const eng::StaticReset resetCounter([] { gCounter = 0; });

TEST(StaticReset, EveryEngineStartsAndEndsWithRegisteredStaticsReset) {
    eng::Log::SetStderr(false);
    gCounter = 7;
    LoadingScreenManager::sceneToLoad = 4;
    {
        eng::Engine engine;
        EXPECT_EQ(gCounter, 0);
        EXPECT_EQ(LoadingScreenManager::sceneToLoad, -1) << "the loading screen's target outlived its engine";
        gCounter = 3;
        LoadingScreenManager::sceneToLoad = 3;
    }
    EXPECT_EQ(gCounter, 0);
    EXPECT_EQ(LoadingScreenManager::sceneToLoad, -1);
    eng::Log::SetStderr(true);
}

}  // namespace
