#pragma once
#include "platform/EngineInternal.h"
// Gives the C library's freed memory back to the system after a scene has settled. A scene's
// preparation and its first frames (content made, shaders compiled by the GL driver) free
// megabytes that the allocator would otherwise keep resident for the rest of the process, and a
// steady frame allocates nothing that could use them.
namespace eng::sdl {

class HeapTrim {
public:
    // Once, before the window opens: blocks past a quarter megabyte (pictures, sound, the
    // driver's textures) get pages of their own that go back when freed, instead of the
    // allocator raising that limit as it sees them freed and keeping the next ones in its heap.
    static void Configure();
    // A scene was loaded: trim once it has drawn its first frames.
    void SceneLoaded() { framesLeft_ = kSettleFrames; }
    // Once a frame, after it is presented.
    void Frame();

private:
    // Half a second at 60 frames a second: past the first frames' shader builds.
    static constexpr int kSettleFrames = 30;
    int framesLeft_ = 0;
};

}  // namespace eng::sdl
