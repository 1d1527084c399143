#pragma once
// What the UI knows of the screen it lays out on, beyond its size in pixels: how many pixels
// make a dp, and the insets it must keep clear. The engine takes both from the host in the
// input phase of every frame; tests set them directly.
#include "platform/host/Host.h"

namespace eng {

class Screen {
public:
    static inline float density = 1.f;  // screen pixels per dp
    static inline SafeAreaInsets safeArea{};  // dp

    // From the host, with nonsense (zero, negative, not a number) read as the plain defaults.
    static void Refresh(Host& host);
    static void Reset();
};

}  // namespace eng
