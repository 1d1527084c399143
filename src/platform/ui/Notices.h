#pragma once
// The notice queue: one-line messages for the player (storage trouble, no network, a new
// version, a tilt sensor that went quiet), posted by engine and game code alike and shown by the
// game's one notice band. The queue only keeps them; it draws nothing.
//
//     eng::Notices& n = eng::Engine::Current().Get<eng::Notices>();
//     n.Post("storage", "Progress could not be saved…");          // stays until cleared
//     n.Post("tilt", "Tilt found no motion: the arrows steer", 6);  // gone after 6 s
//     n.Post("update", "New version — tap to update", 0, [] { ... });  // tappable
//     n.Clear("storage");
//
// A notice is known by its id: posting an id again replaces its text (and restarts its time)
// in place, so a poster that repeats itself every frame shows one line, not a stack. Time is
// real time, so a paused run does not freeze a notice on the screen.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace eng {

class Notices : public Service {
public:
    struct Notice {
        std::string id;
        std::string text;
        double until = 0.0;           // unscaled time it goes; 0: until cleared
        std::function<void()> onTap;  // empty: the notice takes no taps
        bool tappable() const { return static_cast<bool>(onTap); }
    };

    explicit Notices(Engine&) {}

    // Shows `text` under `id`, for `seconds` of real time (0 or less: until Clear).
    void Post(std::string_view id, std::string_view text, float seconds = 0.f, std::function<void()> onTap = {});
    void Clear(std::string_view id);
    bool Has(std::string_view id) const;
    // A tap on the notice: runs its handler (if it has one) and takes it down.
    void Tap(std::string_view id);

    // Oldest first, which is the order the band shows them in.
    const std::vector<Notice>& all() const { return notices_; }
    // Changes whenever what is shown changes, so a view rebuilds its texts only then.
    std::uint64_t version() const { return version_; }

    void EndFrame() override;
    void SuspendedFrame(float) override { EndFrame(); }

private:
    std::vector<Notice> notices_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
