/*
 * Answers the engine's host requests on the desktop by handing each to a helper: the address
 * opener, the interface probe, the rumble, the font search or the data directory functions.
 * BeginFrame must run regularly, because finished openers are collected and the screen saver
 * setting is applied there.
 */
#include "platform/host/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/host/desktop/AddressOpener.h"
#include "platform/host/desktop/DataDirectory.h"
#include "platform/host/desktop/FontFiles.h"
#include "platform/host/desktop/NetworkInterfaces.h"
#include "platform/host/desktop/Rumble.h"

namespace eng {

// Held behind a pointer so that the header needs none of the helper types.
struct DesktopHost::Parts {
    explicit Parts(const std::string& opener) : opener(opener) {}
    desktop::AddressOpener opener;
    InterfaceProbe probe;
    desktop::Rumble rumble;
};

// options_ is declared before parts_, so it is already filled when Parts reads the opener's name
// from it.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), parts_(std::make_unique<Parts>(options_.opener)) {}

// Defined here because unique_ptr needs the complete Parts to delete it.
DesktopHost::~DesktopHost() = default;

void DesktopHost::BeginFrame(Engine& /*engine*/) {
    parts_->opener.Reap();
    // The screen saver belongs to the video system, which the window starts after the game
    // may already have asked.
    if (wantAwake_ != appliedAwake_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (wantAwake_) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        appliedAwake_ = wantAwake_;
    }
}

bool DesktopHost::OpenAddress(const std::string& url, std::string& why) {
    if (!options_.startsBrowser) {
        // The result is true although `why` is filled, so the text is a note and not an error.
        why = "headless run: no browser started";
        return true;
    }
    return parts_->opener.Open(url, why);
}

NetworkReachability DesktopHost::Reachability() { return parts_->probe.Poll(); }

std::string DesktopHost::DefaultDataDirectory(std::string_view dirName, std::string& why) {
    return desktop::XdgDataDirectory(dirName, [](const char* n) -> const char* { return std::getenv(n); }, why);
}

bool DesktopHost::PrepareDataDirectory(const std::string& dir, std::string& why) {
    return desktop::PrepareDirectory(dir, why);
}

void DesktopHost::Vibrate(HapticKind kind) { parts_->rumble.Pulse(kind); }

std::string DesktopHost::FontFile(bool bold) { return desktop::FindFontFile(bold); }

std::string DesktopHost::AssetDirectory() {
    // Beside the program: an installed game keeps its read-only files with it.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    // SDL allocates this string and the caller must free it, after dir has taken its copy.
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Only records the wish; BeginFrame carries it out once video is running.
void DesktopHost::KeepScreenAwake(bool on) { wantAwake_ = on; }

}  // namespace eng
