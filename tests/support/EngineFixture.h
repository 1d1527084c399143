#pragma once
// A fresh engine per test, stepped by hand in frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { eng::Log::SetStderr(false); }
    ~EngineTest() override {
        engine.reset();  // its teardown logs too; keep that out of the test output
        eng::Log::SetStderr(true);
    }

    eng::World& world() { return engine->world(); }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    // Frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds, float dt = 1.f / 60.f) {
        int n = static_cast<int>(seconds / dt + 0.5);
        Frames(n, dt);
    }

    eng::LogCapture log;
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
};

}  // namespace testing_support
