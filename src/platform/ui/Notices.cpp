/*
 * Keeps messages in a list keyed by id, where a repeated post overwrites its entry in place. An
 * entry leaves when it is cleared, tapped or found past its deadline in EndFrame. Adding or
 * removing an entry, or changing its text, raises the version.
 */
#include "platform/ui/Notices.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace eng {

void Notices::Post(std::string_view id, std::string_view text, float seconds, std::function<void()> onTap) {
    // A deadline of 0 means no expiry: 6 seconds posted at time 10 stores 16, while a zero or
    // negative duration stores 0.
    const double until = seconds > 0.f ? Time::unscaledTime + static_cast<double>(seconds) : 0.0;
    auto it = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.id == id; });
    if (it == notices_.end()) {
        notices_.push_back({std::string(id), std::string(text), until, std::move(onTap)});
        ++version_;
        return;
    }
    it->until = until;
    it->onTap = std::move(onTap);
    if (it->text != text) {
        it->text.assign(text);
        ++version_;
    }
}

void Notices::Clear(std::string_view id) {
    auto it = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.id == id; });
    if (it == notices_.end()) return;
    notices_.erase(it);
    ++version_;
}

bool Notices::Has(std::string_view id) const {
    return std::any_of(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.id == id; });
}

void Notices::Tap(std::string_view id) {
    auto it = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.id == id; });
    if (it == notices_.end()) return;
    // Taken down first: the handler may post again (a retry that fails once more).
    std::function<void()> call = std::move(it->onTap);
    notices_.erase(it);
    ++version_;
    if (call) call();
}

void Notices::EndFrame() {
    const double now = Time::unscaledTime;
    // The 1e-9 slack lets a notice go on a frame whose time falls a rounding error short of the
    // deadline. remove_if keeps the rest in posting order.
    const auto gone = std::remove_if(notices_.begin(), notices_.end(),
                                     [now](const Notice& n) { return n.until > 0.0 && now + 1e-9 >= n.until; });
    if (gone == notices_.end()) return;
    notices_.erase(gone, notices_.end());
    ++version_;
}

}  // namespace eng
