#pragma once
// The keys and game-controller buttons that work on-screen controls (ControlBindings), for
// every source of a key: the window's keyboard and pads and the input script alike, so a
// scripted `key Space down` holds the brake exactly as the player's Space does.
#include "platform/core/Engine.h"
#include "platform/input/ControlBindings.h"

namespace eng {

class KeyBindings : public Service {
public:
    explicit KeyBindings(Engine& engine) : engine_(engine) {}

    void Set(ControlBindings bindings) { bindings_ = std::move(bindings); }
    const ControlBindings& bindings() const { return bindings_; }

    // A key or pad button went down or up: every control bound to it is held down by a pointer of
    // its binding's own, and let go by it (its pointer-up bindings, then its click).
    void Handle(KeyCode key, PadButton pad, bool down);

private:
    Engine& engine_;
    ControlBindings bindings_;
};

}  // namespace eng
