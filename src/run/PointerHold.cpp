/*
 * Update polls the sibling button and turns changes of its state into Press and Release, which run
 * the bindings in the order they were added. The held_ flag keeps the two paired, however they are
 * called.
 */
#include "run/PointerHold.h"

void PointerHold::AddDown(std::string label, std::function<void()> call) {
    onDown.push_back({std::move(label), std::move(call)});
}

void PointerHold::AddUp(std::string label, std::function<void()> call) {
    onUp.push_back({std::move(label), std::move(call)});
}

bool PointerHold::HasBinding(std::string_view label) const {
    for (const auto& b : onDown)
        if (b.label == label) return true;
    for (const auto& b : onUp)
        if (b.label == label) return true;
    return false;
}

void PointerHold::Press() {
    if (held_) return;
    held_ = true;
    for (auto& b : onDown)
        if (b.call) b.call();
}

void PointerHold::Release() {
    if (!held_) return;
    // Cleared before the calls, so a binding that disables this object and so re-enters Release
    // finds nothing left to do.
    held_ = false;
    for (auto& b : onUp)
        if (b.call) b.call();
}

void PointerHold::Start() { button_ = GetComponent<eng::Button>(); }

void PointerHold::Update() {
    if (!button_) return;
    // A button made non-interactable while pressed counts as let go.
    const bool down = button_->pressed() && button_->interactable;
    if (down && !held_) Press();
    else if (!down && held_) Release();
}

// A control hidden while held (a panel switch) must not leave the car steering.
void PointerHold::OnDisable() { Release(); }

void PointerHold::Inspect(eng::Inspector& out) const {
    for (const auto& b : onDown) out.Field("onDown", std::string_view(b.label));
    for (const auto& b : onUp) out.Field("onUp", std::string_view(b.label));
    out.Field("held", held_);
}
