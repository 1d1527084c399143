#include "platform/input/KeyBindings.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace eng {

void KeyBindings::Handle(KeyCode key, PadButton pad, bool down) {
    EventSystem& es = engine_.Get<EventSystem>();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const ControlBinding& b = bindings_[i];
        if ((key == KeyCode::None || b.key != key) && (pad == PadButton::None || b.pad != pad)) continue;
        const int pointer = EventSystem::kFirstKeyPointer + static_cast<int>(i % EventSystem::kKeyPointers);
        // Looked up again on release (unusable ones too): a control that went away meanwhile
        // has already been let go by the event system.
        Button* button = es.FindButton(b.label, !down);
        if (!button) continue;
        if (down) es.ControlDown(*button, pointer);
        else if (es.held(pointer) == button) es.ControlUp(*button, pointer);
    }
}

}  // namespace eng
