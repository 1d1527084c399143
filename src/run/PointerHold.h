#pragma once
// Press and release of a held control. Steering and brake buttons act while they are held, not
// on a click: this relays the sibling button's press to `onDown` and its release to `onUp`.
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/UI.h"

class PointerHold : public eng::Behaviour {
public:
    std::vector<eng::Binding> onDown;
    std::vector<eng::Binding> onUp;

    void AddDown(std::string label, std::function<void()> call);
    void AddUp(std::string label, std::function<void()> call);
    bool HasBinding(std::string_view label) const;

    // What the pointer does (called when the button's pressed state changes, or directly).
    void Press();
    void Release();
    bool held() const { return held_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Inspect(eng::Inspector& out) const override;

private:
    eng::Button* button_ = nullptr;
    bool held_ = false;
};
