/*
 * Keeps the settings the game asks for and passes its few requests to the host. Each static call
 * looks up one AppState in the current engine, so a setter and its getter meet there rather than
 * in globals. Screen sleep, opening an address and reachability go on to the engine's host, and
 * quitting goes to the engine itself. An address has to pass IsWebAddress before the host sees it,
 * and reachability answers come from an override or a cached poll.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// Application state lives in an engine service so that every fresh engine (every test) starts
// from the defaults.
class AppState : public Service {
public:
    explicit AppState(Engine&) {}

    int targetFrameRate = -1;
    bool screenNeverSleeps = false;
    int qualityLevel = QualitySettings::kLevels - 1;
    std::string culture = "en-US";
    std::optional<NetworkReachability> reachabilityOverride;
    NetworkReachability polled = NetworkReachability::NotReachable;
    // Negative means nothing has been polled yet, so the next query asks the host whatever the
    // clock says.
    double polledAt = -1.0;
    std::string lastOpenedURL;
};
AppState& state() { return Engine::Current().Get<AppState>(); }

// The prefix must be given in lower case, since only the characters of `s` are lowered before
// comparing.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only a plain web address goes to the opener: http or https, a host, printable ASCII and no
// blanks, so the browser's command line can only ever receive one URL.
bool IsWebAddress(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) rest = 7;
    else if (StartsWithNoCase(url, "https://")) rest = 8;
    else return false;
    // The unsigned cast puts UTF-8 bytes at 0x80 and above, so they are refused along with blanks,
    // control characters and DEL.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    std::string_view tail = url.substr(rest);
    std::size_t hostEnd = tail.find_first_of("/?#");
    std::string_view authority = tail.substr(0, hostEnd);
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    return !authority.empty() && authority.front() != ':' && authority.front() != '-';
}

std::string Shown(std::string_view url) {
    std::string s(url.substr(0, 200));
    if (url.size() > 200) s += "...";
    return s;
}

// The game asks every frame; the interfaces are read at most once a second of loop time (a
// handful of system calls, no allocation).
constexpr double kReachabilityPollSeconds = 1.0;

}  // namespace

void Application::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::SetScreenNeverSleeps(bool on) {
    state().screenNeverSleeps = on;
    Engine::Current().host().KeepScreenAwake(on);
}
bool Application::screenNeverSleeps() { return state().screenNeverSleeps; }

bool Application::OpenURL(std::string_view url) {
    AppState& s = state();
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL refused '" + Shown(url) + "': only http and https addresses are opened");
        return false;
    }
    std::string address(url);
    std::string detail;
    if (!Engine::Current().host().OpenAddress(address, detail)) {
        Log::Error("OpenURL cannot open " + Shown(url) + ": " + detail);
        return false;
    }
    // Stored only after the host succeeds, so a refused or failed call leaves the previous address
    // in place.
    s.lastOpenedURL = std::move(address);
    Log::Info("OpenURL " + Shown(url) + (detail.empty() ? std::string() : " (" + detail + ")"));
    return true;
}

const std::string& Application::lastOpenedURL() { return state().lastOpenedURL; }

void Application::Quit() { Engine::Current().RequestQuit(0); }

NetworkReachability Application::internetReachability() {
    AppState& s = state();
    if (s.reachabilityOverride) return *s.reachabilityOverride;
    // After a poll at 12.0, a query at 12.5 gets the cached answer and one at 13.0 polls again. A
    // clock that has gone backwards, say to 3.0, also polls, or the old answer would stay until
    // time caught up.
    if (s.polledAt < 0.0 || Time::unscaledTime - s.polledAt >= kReachabilityPollSeconds ||
        Time::unscaledTime < s.polledAt) {
        s.polled = Engine::Current().host().Reachability();
        s.polledAt = Time::unscaledTime;
    }
    return s.polled;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> r) {
    state().reachabilityOverride = r;
    // Drops the cached poll, so clearing the override makes the next query ask the host at once.
    state().polledAt = -1.0;
}


void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) { state().qualityLevel = level; }
int QualitySettings::GetQualityLevel() { return state().qualityLevel; }
// A stored 7 reads as 2 and a stored -1 as 0, while GetQualityLevel still returns the raw number.
int QualitySettings::EffectiveLevel() { return std::clamp(state().qualityLevel, 0, kLevels - 1); }

void Culture::SetCurrent(std::string_view name) {
    if (name == "en-US") {
        state().culture = "en-US";
        return;
    }
    Log::Warning("Culture '" + std::string(name) + "' is not supported; numbers and dates stay en-US");
}

const std::string& Culture::current() { return state().culture; }

}  // namespace eng
