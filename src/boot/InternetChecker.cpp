/*
 * Keeps its object alive across scene loads and polls the network state each frame to switch a
 * panel on or off.
 */
#include "boot/InternetChecker.h"

#include "platform/app/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/StaticReset.h"

namespace {
const eng::StaticReset resetInstance([] { InternetChecker::instance = nullptr; });
}  // namespace

void InternetChecker::Start() {
    instance = this;
    object()->world().DontDestroyOnLoad(object());
}

void InternetChecker::Update() { CheckInternetConn(); }

void InternetChecker::OnDestroy() {
    // A later checker may have taken over instance, and destroying an older one must not clear it.
    if (instance == this) instance = nullptr;
}

void InternetChecker::CheckInternetConn() {
    if (!internetPanel) return;
    const bool offline = eng::Application::internetReachability() == eng::NetworkReachability::NotReachable;
    // Compares first, so SetActive runs only when the state changes.
    if (internetPanel->activeSelf() != offline) internetPanel->SetActive(offline);
}
