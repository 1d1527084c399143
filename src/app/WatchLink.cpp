/*
 * Hands a recorded run's text to RunWatch::Queue, logging its length when accepted, or else
 * logging the reason and posting a notice.
 */
#include "app/WatchLink.h"

#include "platform/log/Log.h"
#include "platform/ui/Notices.h"
#include "run/RunWatch.h"

namespace app {
namespace {
constexpr float kNoticeSeconds = 12.f;
}  // namespace

void QueueWatch(eng::Engine& engine, const std::string& text) {
    std::string why;
    if (RunWatch::Queue(text, why)) {
        eng::Log::Info("A recorded run to watch: " + std::to_string(text.size()) + " characters");
        return;
    }
    eng::Log::Warning("The run to watch cannot be played: " + why + " (" + eng::Log::Clip(text) + ")");
    // The player sees only this fixed text; the reason stays in the log.
    engine.Get<eng::Notices>().Post("watch-link", kBadWatchLinkText, kNoticeSeconds);
}

}  // namespace app
