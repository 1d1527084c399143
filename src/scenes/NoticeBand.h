#pragma once
// The game's one notice band. Every scene marks where notices may go with a NoticeSlot (a
// strip that covers no control and none of the HUD's counters); the band, which lives for the
// whole app, stacks there, top down, the persistent panels that are showing (no connection,
// no advert) and then one row per notice in the engine's queue (eng::Notices), oldest first.
// A row is tappable only when its notice has a tap handler; the others let taps through. A
// screen without a slot (a popup that fills the screen) keeps the notices waiting.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace scenes {

// Marks the strip of a scene's canvas the notice band sits in; the latest enabled one counts.
// Rows stack down from its top and only as far as its bottom.
class NoticeSlot : public eng::Behaviour {
public:
    static inline NoticeSlot* current = nullptr;
    void OnEnable() override { current = this; }
    void OnDisable() override;
};

class NoticeBand : public eng::Behaviour {
public:
    static inline NoticeBand* instance = nullptr;

    struct Row {
        eng::SceneObject* object = nullptr;  // placed in its own canvas by its top-centre
        float width = 0.f;                   // canvas units, as built; narrowed to the slot's width
        float height = 0.f;
    };
    std::vector<Row> panels;  // shown and hidden by their owners; the band only places them
    // The queue's rows: each an Image with a Button, its Text as child 0.
    std::vector<Row> rows;
    float gap = 12.f;  // canvas units between stacked rows

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void RefreshRows();
    bool Place(const Row& row, float& topPx, float slotCentrePx, float slotWidthPx, float slotBottomPx);
    std::uint64_t shownVersion_ = ~std::uint64_t{0};
    std::vector<eng::Text*> texts_;
    std::vector<eng::Button*> buttons_;
    std::vector<eng::Image*> images_;
};

}  // namespace scenes
