/*
 * Builds UI elements in layers. Group makes the object and its RectTransform, Picture, Label and
 * ButtonWithLabel add their components to it, and FilledBar goes on from Picture. Compact writes a
 * second placement into that same RectTransform, so it works on elements that already have one.
 * PowerUpToggleAnimator stands apart: it keeps its controllers in a static map and hands out
 * references to them.
 */
#include "scenes/UiBuilder.h"

#include <map>
#include <string>

#include "scenes/NoticeBand.h"

namespace scenes::ui {

// A null parent passes on a null transform, so an element can be made without a parent.
eng::SceneObject* Group(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r) {
    eng::SceneObject* obj = w.CreateObject(std::move(name), parent ? parent->transform() : nullptr);
    auto* rt = obj->AddComponent<eng::RectTransform>();
    rt->anchorMin = r.anchorMin;
    rt->anchorMax = r.anchorMax;
    rt->anchoredPosition = r.position;
    rt->sizeDelta = r.size;
    rt->pivot = r.pivot;
    return obj;
}

eng::Image* Picture(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                    const eng::Picture* sprite, eng::Color color) {
    auto* img = Group(w, parent, std::move(name), r)->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = color;
    // Off, so that a picture laid over a control does not take the pointer from it.
    img->raycastTarget = false;
    return img;
}

eng::Image* FilledBar(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                      const eng::Picture* sprite, eng::Color color, float fill) {
    eng::Image* img = Picture(w, parent, std::move(name), r, sprite, color);
    img->type = eng::ImageType::Filled;
    img->fillMethod = eng::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFill(fill);
    return img;
}

eng::Text* Label(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r, std::string_view text,
                 float fontSize, eng::Color color, bool bold, eng::TextAnchor align) {
    auto* t = Group(w, parent, std::move(name), r)->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

eng::Button* ButtonWithLabel(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                             const eng::Picture* sprite, eng::Color color, std::string_view label, float fontSize) {
    eng::SceneObject* obj = Group(w, parent, std::move(name), r);
    // Made here and not through Picture, which turns raycastTarget off: the button's own graphic
    // has to catch the click.
    auto* img = obj->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = color;
    auto* button = obj->AddComponent<eng::Button>();
    // An empty label makes no child, so look for child 0 only on a button that was given text.
    // Label turns raycastTarget off, which lets a click on the words reach the button.
    if (!label.empty())
        Label(w, obj, "Label", Rect::Fill(), label, fontSize, eng::Color::White(), true);
    return button;
}

eng::SceneObject* NoticeSlot(eng::World& w, eng::SceneObject* canvas, float top, eng::Vec2 size,
                             std::optional<eng::Vec3> compact) {
    // Anchor and pivot are both the top centre, so the position is that of the strip's top edge.
    // Up is positive, hence the minus: a top of 120 gives y = -120.
    eng::SceneObject* slot = Group(w, canvas, "NoticeSlot", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -top}, size, {0.5f, 1.f}});
    // compact: x the top, y the width, z the height.
    if (compact)
        slot->GetComponent<eng::RectTransform>()->compact =
            eng::RectPlacement{{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -compact->x}, {compact->y, compact->z}};
    slot->AddComponent<scenes::NoticeSlot>();
    return slot;
}

void Compact(eng::SceneObject* element, const Rect& r) {
    // RectPlacement takes the pivot before position and size, while Rect keeps it last, so the
    // fields must be passed one by one in this order.
    element->GetComponent<eng::RectTransform>()->compact = eng::RectPlacement{r.anchorMin, r.anchorMax, r.pivot, r.position, r.size};
}
void Compact(eng::Behaviour* element, const Rect& r) { Compact(element->object(), r); }

void Bind(eng::Button* b, std::string label, std::function<void()> call) {
    b->AddListener(std::move(label), std::move(call));
}

const eng::AnimatorController& PowerUpToggleAnimator(int items) {
    // One controller per count of items, made once and shared by every panel that has it; a
    // map's elements stay where they are as others are added.
    static std::map<int, eng::AnimatorController> made;
    // Adds an empty controller only for a new count. A known count returns the finished one, so
    // its clips and states are filled in once.
    auto [at, isNew] = made.try_emplace(items);
    if (!isNew) return at->second;
    eng::AnimatorController& a = at->second;
    a.name = "PowerUpToggle";
    a.layerCount = 2;
    eng::AnimClip closed{"closed", {}, false};
    eng::AnimClip open{"open", {}, false};
    // Children are addressed by index: with items = 3 the tweens move "0", "1" and "2", and the
    // glow below goes to "3". The panel's children must keep that order.
    for (int i = 0; i < items; ++i) {
        const std::string path = std::to_string(i);
        closed.tweens.push_back({path, eng::TweenProperty::Scale, {1.f, 1.f, 1.f, 0.f}, {0.f, 0.f, 1.f, 0.f}, 0.2f});
        open.tweens.push_back({path, eng::TweenProperty::Scale, {0.f, 0.f, 1.f, 0.f}, {1.f, 1.f, 1.f, 0.f}, 0.2f});
    }
    a.states.push_back({"closed", closed, 0});
    a.states.push_back({"open", open, 0});
    eng::AnimClip glow{"glow", {}, true};
    glow.tweens.push_back({std::to_string(items), eng::TweenProperty::Blink, {1.f, 0.f, 0.f, 0.f}, {0.55f, 0.f, 0.f, 0.f}, 0.5f});
    a.states.push_back({"glow", glow, 1});
    // The flag moves between open and closed only; no transition names glow, which sits alone on
    // layer 1.
    a.transitions.push_back({"active", true, "open"});
    a.transitions.push_back({"active", false, "closed"});
    return a;
}

}  // namespace scenes::ui
