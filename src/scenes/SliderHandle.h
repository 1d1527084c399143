#pragma once
// The look of a slider built from pictures: keeps its handle over the value and its fill bar
// filled up to it. The slider's child 0 is the track (its child 0 the fill), child 1 the
// handle's slide area (its child 0 the handle).
#include "platform/core/Behaviour.h"

namespace eng {
class Slider;
class Image;
class RectTransform;
}  // namespace eng

namespace scenes {

class SliderHandle : public eng::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Slider* slider_ = nullptr;
    eng::Image* fill_ = nullptr;
    eng::RectTransform* handle_ = nullptr;
    float shown_ = -1.f;
};

}  // namespace scenes
