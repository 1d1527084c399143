/*
 * Finds the fill and handle once in Start, then copies the slider's value to them after each
 * frame's updates, skipping whichever picture is absent.
 */
#include "scenes/SliderHandle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UI.h"

namespace scenes {

void SliderHandle::Start() {
    slider_ = GetComponent<eng::Slider>();
    eng::SceneObject* track = object()->child(0);
    eng::SceneObject* fill = track ? track->child(0) : nullptr;
    fill_ = fill ? fill->GetComponent<eng::Image>() : nullptr;
    eng::SceneObject* area = object()->child(1);
    eng::SceneObject* handle = area ? area->child(0) : nullptr;
    handle_ = handle ? handle->GetComponent<eng::RectTransform>() : nullptr;
}

void SliderHandle::LateUpdate() {
    if (!slider_) return;
    const float t = slider_->normalizedValue();
    // The exact compare skips unchanged frames; shown_ starts at -1, outside the normalized range,
    // so the first value gets drawn.
    if (t == shown_) return;
    shown_ = t;
    if (fill_) fill_->SetFill(t);
    if (handle_) handle_->anchorMin.x = handle_->anchorMax.x = t;
}

}  // namespace scenes
