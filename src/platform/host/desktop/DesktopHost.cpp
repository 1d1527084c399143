#include "platform/host/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/host/desktop/AddressOpener.h"
#include "platform/host/desktop/DataDirectory.h"
#include "platform/host/desktop/FontFiles.h"
#include "platform/host/desktop/InstanceLock.h"
#include "platform/host/desktop/NetworkInterfaces.h"
#include "platform/log/Log.h"
#include "platform/host/desktop/Rumble.h"

namespace eng {

struct DesktopHost::Parts {
    explicit Parts(const std::string& opener) : opener(opener) {}
    desktop::AddressOpener opener;
    InterfaceProbe probe;
    desktop::Rumble rumble;
    desktop::InstanceLock lock;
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

// A desktop dp is a pixel at 96 DPI. The window's display says its DPI where the system knows
// it; a high-density window (drawable larger than the window) counts its extra pixels too.
float DesktopHost::DisplayDensity() {
    constexpr float kDpDpi = 96.f;
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window) return 1.f;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float pixelRatio = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
    float dpi = kDpDpi;
    float hdpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window);
    // Outside this range the figure is a guess of the system's, not a measurement.
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) == 0 && hdpi >= 48.f && hdpi <= 960.f)
        dpi = hdpi;
    const float density = pixelRatio * dpi / kDpDpi;
    if (density != loggedDensity_) {
        loggedDensity_ = density;
        Log::Info("Display density: " + std::to_string(density) + " pixels per dp (" + std::to_string(static_cast<int>(dpi)) +
                  " DPI)");
    }
    return density;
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

bool DesktopHost::ClaimDataDirectory(const std::string& dir, std::string& why) { return parts_->lock.Claim(dir, why); }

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

std::unique_ptr<Host> MakeHost(const ProductNames& product) {
    DesktopHostOptions options;
    const std::string glesName = product.envPrefix + "GLES";
    const char* gles = std::getenv(glesName.c_str());
    options.gles = gles && *gles && *gles != '0';
    return std::make_unique<DesktopHost>(std::move(options));
}

}  // namespace eng
