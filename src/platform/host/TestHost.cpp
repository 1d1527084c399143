/*
 * Answers the engine's system calls from plain fields, so a headless test decides every outcome
 * beforehand and reads the counters and lists afterwards. Refusals are ordinary return values with
 * a reason in `why`. Queued lifecycle events wait here until BeginFrame passes them on.
 */
#include "platform/host/TestHost.h"

#include <sys/stat.h>

#include "platform/app/Lifecycle.h"
#include "platform/core/Engine.h"
#include "platform/core/LatestRecord.h"

namespace eng {
namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a font file counts, while a directory does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

TestHost::TestHost() {
    pulses.reserve(kKeptPulses);
    openedAddresses.reserve(8);
}

void TestHost::BeginFrame(Engine& engine) {
    if (pendingLifecycle.empty()) return;
    Lifecycle& lifecycle = engine.Get<Lifecycle>();
    for (LifecycleEvent e : pendingLifecycle) lifecycle.Post(e);
    // Without this the same events would be posted again every frame.
    pendingLifecycle.clear();
}

bool TestHost::OpenAddress(const std::string& url, std::string& why) {
    if (!opensAddresses) {
        why = openFailure;
        return false;
    }
    openedAddresses.push_back(url);
    // `why` is filled on success too, so callers must go by the return value.
    why = "test host: no browser started";
    return true;
}

std::string TestHost::DefaultDataDirectory(std::string_view dirName, std::string& why) {
    if (dataRoot.empty()) {
        why = "the test host gives no data directory";
        return {};
    }
    return dataRoot + "/" + std::string(dirName);
}

bool TestHost::ClaimDataDirectory(const std::string& /*dir*/, std::string& why) {
    // Refused claims count as well.
    ++claims;
    if (dataDirectoryTaken) why = "the test host says another copy holds it";
    return !dataDirectoryTaken;
}

bool TestHost::PrepareDataDirectory(const std::string& /*dir*/, std::string& why) {
    if (dataDirectoryWritable) return true;
    why = "the test host refuses it";
    return false;
}

std::string TestHost::FontFile(bool bold) {
    const std::string& set = bold ? fontBold : fontRegular;
    // A path the test set is returned unchecked, even if no such file exists; only the system face
    // is probed.
    if (!set.empty()) return set;
    // Text in headless tests is laid out with the same face the desktop draws.
    std::string system = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return IsFile(system) ? system : std::string();
}

void TestHost::KeepScreenAwake(bool on) {
    screenKeptAwake = on;
    // Repeats of the same value are kept, so the list shows every call and the flag just the last.
    keepAwakeCalls.push_back(on);
}

// A long headless run pulses thousands of times: keep the latest, in fixed storage.
void TestHost::Vibrate(HapticKind kind) { AppendLatest(pulses, kind, kKeptPulses); }

}  // namespace eng
