#pragma once
// Frames of exactly 1/60 s, as fast as the machine runs them; nothing is drawn.
#include "platform/core/Engine.h"

namespace eng {

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    float NextFrameSeconds() override { return 1.f / 60.f; }
};

}  // namespace eng
