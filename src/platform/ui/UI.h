#pragma once
// The UI model: canvases of rect-transformed elements, drawn by the renderer and hit-tested by
// the pointer. Everything here is plain data plus the behaviour the game relies on (rich-text
// runs, fill amounts, button bindings, slider notifications); nothing draws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

struct Picture;

// Root of a UI tree. Element rects are laid out in reference-resolution units and scaled to the
// screen by `ScaleFactor`, matching width or height by `matchWidthOrHeight` (0 width, 1 height),
// but never so far down that a unit is smaller than `minUnitDp` dp on the screen (Screen.h):
// a small phone gets fewer units, so its controls keep the size a thumb needs, and a layout
// that no longer fits takes its compact placements (RectTransform::compact) there.
// The canvas covers the screen less its safe-area insets.
class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;
    float minUnitDp = 0.5f;
    // A canvas narrower or shorter than this, in units, lays out compact.
    Vec2 compactBelow{1700.f, 900.f};
    int sortingOrder = 0;  // higher draws on top and is hit first

    // Screen pixels per canvas unit, for a canvas area of this many pixels.
    float ScaleFactor(Vec2 screenSize) const;
    void Inspect(Inspector& out) const override;
};

// Where an element sits in its parent (anchors and pivot in 0..1, offsets in canvas units).
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};
};

// Placement of a UI element relative to its parent's rect (anchors and pivot in 0..1).
// Offsets are in canvas units. The object's localScale (x, y) scales its rect about the pivot
// and everything inside it, so a panel tweened to scale 0 neither shows nor takes touches.
// An object without a RectTransform between a canvas and an element passes its parent's rect on.
class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};
    // Used instead of the fields above on a compact canvas (a small phone), when set. Animations
    // and code that move an element write the fields above, so an element that moves keeps one
    // placement.
    std::optional<RectPlacement> compact;

    // Screen rect (x, y = bottom-left; z, w = width, height) for a screen of the given size,
    // with y up from the bottom of the screen.
    Vec4 ScreenRect(Vec2 screenSize) const;
    // The canvas this element belongs to, or nullptr.
    Canvas* canvas() const;
    // Whether a screen point lies in ScreenRect (edges included).
    bool Contains(Vec2 screenSize, Vec2 screenPoint) const;
};

// The rect of any UI object (its RectTransform's, or the one it passes on), with the
// cumulative scale of the chain; the canvas object's rect is the whole screen.
struct UIRect {
    Vec4 rect{0.f};    // x, y bottom-left; z, w width, height (screen pixels)
    Vec2 scale{1.f};   // canvas units to screen pixels, including every localScale on the way
    bool compact = false;  // the canvas lays out compact
};
UIRect ComputeUIRect(const SceneObject& obj, Vec2 screenSize);
// A canvas's own rect: the screen less the safe-area insets, with the canvas's scale.
UIRect CanvasUIRect(const Canvas& canvas, Vec2 screenSize);
// A child's rect from its parent's, with the child's own RectTransform (nullptr: the parent's
// rect) and local scale: no component lookups, for walks that go down the tree once a frame.
UIRect ChildUIRect(const UIRect& parent, const RectTransform* rt, Vec3 localScale);

// Anything drawn in a canvas.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

struct TextRun {
    std::string text;
    Color color;
    bool colored = false;  // false: the label's own colour
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // Only the first this many lines of hard breaks ('\n') are drawn; 0 draws them all. The
    // text itself stays whole.
    int maxParagraphs = 0;

    // Kept verbatim, tags and all; the coloured runs are parsed when it changes.
    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    const std::vector<TextRun>& runs() const { return runs_; }
    // Text without the colour tags.
    std::string PlainText() const;
    std::uint64_t version() const { return version_; }

    void Inspect(Inspector& out) const override;

    // Rich text: <color=yellow>...</color>, named colours and #RRGGBB / #RRGGBBAA (the value may
    // be quoted), nested; unknown or unbalanced tags stay as plain text. Adjacent runs of one
    // colour are merged; an empty text has no runs.
    static std::vector<TextRun> ParseRichText(std::string_view text);
    // The same into `runs`, written over in place (its strings keep their room).
    static void ParseRichTextInto(std::string_view text, std::vector<TextRun>& runs);
    // A colour name or #RRGGBB / #RRGGBBAA / #RGB; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);

private:
    std::string text_;
    std::vector<TextRun> runs_;
    std::uint64_t version_ = 0;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    const Picture* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;          // Horizontal: 0 left, 1 right; Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1.f;      // 0..1, clamped when set through SetFill
    void SetFill(float amount);

    void Inspect(Inspector& out) const override;
};

// A handler with a label naming what it is bound to: "Class.Method" or "Class.Method(ARG)".
// Tools and the input script find controls by these labels.
struct Binding {
    std::string label;
    std::function<void()> call;
};

// A click is a pointer down and up on the same button. Hold controls (the steering buttons)
// bind onPointerDown / onPointerUp instead, which run whether or not the press ends in a click.
// A held button that is hidden is released: its pointer-up bindings run (no click).
class Button : public Behaviour {
public:
    bool interactable = true;
    // Still answers the live pointer while a recording plays back (InputTape): the way out.
    bool liveDuringPlayback = false;
    std::vector<Binding> onClick;
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    void AddListener(std::string label, std::function<void()> call);
    void AddPointerDownListener(std::string label, std::function<void()> call);
    void AddPointerUpListener(std::string label, std::function<void()> call);
    // Clears the click bindings only (the hold bindings are the scene's wiring).
    void RemoveAllListeners() { onClick.clear(); }
    // Runs every click binding. Does nothing when not interactable. Bindings added or removed
    // by a handler take effect from the next click.
    void Click();
    void PointerDown();  // pressed state and the pointer-down bindings
    void PointerUp();    // released state and the pointer-up bindings
    // In any of the three lists.
    bool HasBinding(std::string_view label) const;
    bool pressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }
    bool usable() const { return interactable && isActiveAndEnabled(); }

    void OnDisable() override;
    void Inspect(Inspector& out) const override;

private:
    bool pressed_ = false;
};

class Slider : public Behaviour {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    // Clamped and, with whole numbers, rounded; notifies only when the value changes.
    void SetValue(float v);
    // Same, without notifying.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // Sets the value from a 0..1 position along the track (the pointer's), with the usual
    // clamping, rounding and notification.
    void SetNormalizedValue(float t);
    void AddListener(std::string label, std::function<void()> call);
    bool HasBinding(std::string_view label) const;
    bool usable() const { return interactable && isActiveAndEnabled(); }

    void OnDisable() override;
    void Inspect(Inspector& out) const override;

private:
    float Constrain(float v) const;
    float value_ = 0.f;
};

}  // namespace eng
