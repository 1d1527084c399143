/*
 * Polls the preferences store's status and posts a notice when something differs from what was
 * last seen. The seen counters start at zero, so a replacement counted before the first update is
 * still told.
 */
#include "boot/StoreNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/World.h"
#include "platform/ui/Notices.h"

namespace {
const eng::StaticReset resetInstance([] { StoreNotice::instance = nullptr; });

// Replaces the first marker only; a text without one comes back unchanged.
std::string WithName(const std::string& text, const std::string& name) {
    const std::string marker = "<name>";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + name + text.substr(at + marker.size());
}
}  // namespace

void StoreNotice::Start() {
    instance = this;
    object()->world().DontDestroyOnLoad(object());
}

void StoreNotice::OnDestroy() {
    // A newer instance may have taken the pointer in its Start, and destroying an older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

const std::string& StoreNotice::FailureText(eng::WriteProblem problem) const {
    switch (problem) {
        case eng::WriteProblem::DiskFull: return diskFullText;
        case eng::WriteProblem::InUse: return inUseText;
        case eng::WriteProblem::NotWritable: return notWritableText;
        default: return failedText;
    }
}

void StoreNotice::Update() {
    // Counters only: a frame with nothing new allocates nothing.
    const eng::StoreStatus& status = eng::Prefs::Status();
    eng::Notices* queue = nullptr;
    auto notices = [&]() -> eng::Notices& {
        if (!queue) queue = &eng::Engine::Current().Get<eng::Notices>();
        return *queue;
    };
    if (status.throwAway && !seenThrowAway_) {
        seenThrowAway_ = true;
        notices().Post(kRunningId, alreadyRunningText, seconds);
    }
    // A jump from 0 to 2 between updates gives one notice, worded from the current status.
    if (status.replacements != seenReplacements_) {
        seenReplacements_ = status.replacements;
        notices().Post(kReplacedId, WithName(status.replacedAtOpen ? replacedText : carriedOverText, status.keptAs),
                       seconds);
    }
    if (status.failureSpells != seenSpells_) {
        // Marked as seen even if writes work again by now, so a spell that began and ended between
        // updates posts nothing.
        seenSpells_ = status.failureSpells;
        if (status.failing != eng::WriteProblem::None) notices().Post(kFailedId, FailureText(status.failing), seconds);
    }
}
