/*
 * Works out where UI elements lie on the screen and holds the state and handlers of the controls.
 * A rectangle is found by walking up the parents to the nearest canvas, which sets the scale and
 * keeps the insets clear, and then applying each element's anchors on the way back down. Text
 * turns its markup into coloured runs when its content changes, so readers of the runs parse
 * nothing. EventSystem drives Button and Slider; they run their bindings from copies and make
 * EventSystem forget them when they are disabled.
 */
#include "platform/ui/UI.h"

#include "platform/text/Ascii.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace eng {

// ---------------------------------------------------------------- Canvas, layout

float Canvas::ScaleFactor(Vec2 screen) const {
    // A missing size on either side would put zero or a negative number into the logarithms below.
    if (screen.x <= 0.f || screen.y <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    // Blend in log space, so a screen twice as wide and half as tall as the reference keeps
    // the reference scale at an even match.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // A match of 0 follows the width alone and 1 the height alone; values between blend the two.
    const float byWindow = std::exp2(logW + (logH - logW) * m);
    // The floor keeps a unit from shrinking below a physical size: minUnitDp 0.5 at density 3
    // gives at least 1.5 pixels per unit, whatever the window fit says. The canvas then holds
    // fewer units, which can turn on the compact layout.
    return std::max(byWindow, minUnitDp * Screen::density);
}

// Insets come in dp and are turned into pixels first: on a screen 1000 pixels wide at density 2,
// insets of 20 left and 10 right leave x = 40 and a width of 940. The scale is taken from this
// reduced area, not from the whole screen. Each side is at least one pixel, so insets larger than
// the screen cannot give an empty or negative size.
UIRect CanvasUIRect(const Canvas& c, Vec2 screen) {
    const SafeAreaInsets& in = Screen::safeArea;
    const float d = Screen::density;
    const float left = in.left * d, bottom = in.bottom * d;
    const Vec2 size(std::max(1.f, screen.x - left - in.right * d), std::max(1.f, screen.y - bottom - in.top * d));
    const float s = c.ScaleFactor(size);
    const Vec2 units = size / s;
    // Measured in canvas units after scaling, and one short side is enough. The flag travels down
    // to every descendant through ChildUIRect.
    const bool compact = units.x < c.compactBelow.x || units.y < c.compactBelow.y;
    return {Vec4(left, bottom, size.x, size.y), Vec2(s), compact};
}

void Canvas::Inspect(Inspector& out) const {
    out.Field("sortingOrder", sortingOrder);
    out.Field("referenceResolution.x", referenceResolution.x);
    out.Field("referenceResolution.y", referenceResolution.y);
    out.Field("matchWidthOrHeight", matchWidthOrHeight);
    out.Field("minUnitDp", minUnitDp);
}

// Anchors are fractions of the parent's rectangle; position and sizeDelta are in units and take
// the parent's scale. With a parent at x 100 and 400 wide, scale 2, both anchors and the pivot at
// 0.5, sizeDelta 80 and position 10, the size is 160, the pivot lands at 320 and the left edge at
// 240. An object without a RectTransform takes its parent's rectangle unchanged, and its
// localScale is not applied.
UIRect ChildUIRect(const UIRect& p, const RectTransform* rt, Vec3 localScale) {
    if (!rt) return p;
    // The alternative layout needs both a compact canvas and an element that defines one;
    // otherwise the normal values hold.
    const bool alt = p.compact && rt->compact;
    const Vec2 anchorMin = alt ? rt->compact->anchorMin : rt->anchorMin;
    const Vec2 anchorMax = alt ? rt->compact->anchorMax : rt->anchorMax;
    const Vec2 pivot = alt ? rt->compact->pivot : rt->pivot;
    const Vec2 position = alt ? rt->compact->anchoredPosition : rt->anchoredPosition;
    const Vec2 sizeDelta = alt ? rt->compact->sizeDelta : rt->sizeDelta;
    Vec2 pmin(p.rect.x, p.rect.y);
    Vec2 psize(p.rect.z, p.rect.w);
    Vec2 amin = pmin + anchorMin * psize;
    Vec2 amax = pmin + anchorMax * psize;
    Vec2 own = Vec2(localScale);
    Vec2 size = (amax - amin) + sizeDelta * p.scale;
    // The element's own scale works around its pivot, since the pivot's place is computed without
    // it. Taking the absolute value keeps a mirrored element's rectangle positive in size, as the
    // hit tests need.
    size = glm::abs(size * own);
    Vec2 pivotAt = amin + (amax - amin) * pivot + position * p.scale;
    Vec2 min = pivotAt - size * pivot;
    return {Vec4(min.x, min.y, size.x, size.y), p.scale * glm::abs(own), p.compact};
}

// The canvas check comes before the parent, so a nested canvas is laid out on the screen and not
// inside its parent's rectangle. A root without a canvas counts as the whole screen at scale 1.
// Nothing is cached: each call walks the chain again.
UIRect ComputeUIRect(const SceneObject& obj, Vec2 screen) {
    if (const Canvas* c = obj.GetComponent<Canvas>()) return CanvasUIRect(*c, screen);
    const SceneObject* parent = obj.parentObject();
    if (!parent) return {Vec4(0.f, 0.f, screen.x, screen.y), Vec2(1.f)};
    return ChildUIRect(ComputeUIRect(*parent, screen), obj.GetComponent<RectTransform>(), obj.transform()->localScale);
}

Vec4 RectTransform::ScreenRect(Vec2 screenSize) const { return ComputeUIRect(*object(), screenSize).rect; }

// Points on the edges count as inside, so two elements sharing an edge both contain a point on it.
bool RectTransform::Contains(Vec2 screenSize, Vec2 p) const {
    Vec4 r = ScreenRect(screenSize);
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

Canvas* RectTransform::canvas() const {
    for (const SceneObject* o = object(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// ---------------------------------------------------------------- Text

void Text::SetText(std::string_view t) {
    // The version check lets the first call through even for empty text, so a version of 0 means
    // that no text was ever set.
    if (t == text_ && version_ != 0) return;  // labels refreshed every frame cost nothing
    text_.assign(t.data(), t.size());
    ParseRichTextInto(text_, runs_);
    ++version_;
}

std::string Text::PlainText() const {
    std::string s;
    for (const TextRun& r : runs_) s += r.text;
    return s;
}

void Text::Inspect(Inspector& out) const {
    out.Field("text", std::string_view(text_));
    out.Field("fontSize", fontSize);
    if (maxParagraphs > 0) out.Field("maxParagraphs", maxParagraphs);
}

namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};
// The names the UI's rich text knows.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},     {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},      {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},   {"maroon", 0x800000},    {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},    {"purple", 0x800080},    {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},     {"yellow", 0xffff00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// A tag's place in the source text. One that stays unmatched is never cut out, so its characters
// appear as written; the colour matters for opening tags only.
struct Tag {
    std::size_t pos, len;
    bool open;
    Color color;
    bool matched = false;
};

}  // namespace

// Accepts a name from the table in any case, or # with 3, 4, 6 or 8 hex digits, either one
// optionally in matching quotes. On failure `out` is left as it was.
bool Text::ParseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    if (v[0] == '#') {
        std::string_view h = v.substr(1);
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        int d[8];
        for (std::size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexDigit(h[i])) < 0) return false;
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        // One digit per channel is doubled by the factor 17: #f80 gives 255, 136 and 0. Without a
        // fourth digit alpha stays at 1.
        if (h.size() <= 4) {
            for (std::size_t i = 0; i < h.size(); ++i) c[i] = static_cast<float>(d[i] * 17) / 255.f;
        } else {
            // Two digits per channel: 80 becomes 8 * 16 + 0 = 128, so 128 / 255. Six digits leave
            // alpha at 1.
            for (std::size_t i = 0; i < h.size() / 2; ++i)
                c[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (EqualsNoCase(v, n.name)) {
            // Orange, 0xffa500, splits into 255, 165 and 0.
            out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.f,
                   static_cast<float>(n.rgb & 0xff) / 255.f, 1.f};
            return true;
        }
    }
    return false;
}

std::vector<TextRun> Text::ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    ParseRichTextInto(text, runs);
    return runs;
}

// Rewrites `runs` to match `text`. The scratch buffers are shared by all callers, so calls must
// not overlap on different threads.
void Text::ParseRichTextInto(std::string_view text, std::vector<TextRun>& runs) {
    // Scratch kept from call to call, and runs written over in place: a label whose text
    // changes every pick-up costs no allocation once its buffers have grown.
    static std::vector<Tag> tags;
    static std::vector<std::size_t> stack;
    static std::vector<Color> colors;
    tags.clear();
    stack.clear();
    colors.clear();
    // Find the well-formed tags, pair them like brackets, and treat whatever stays unpaired as
    // the literal text it is.
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        std::string_view rest = text.substr(i);
        if (rest.size() >= kClose.size() && EqualsNoCase(rest.substr(0, kClose.size()), kClose)) {
            tags.push_back({i, kClose.size(), false, {}});
        } else if (rest.size() > kOpen.size() && EqualsNoCase(rest.substr(0, kOpen.size()), kOpen)) {
            std::size_t end = rest.find('>');
            std::size_t lt = rest.find('<', 1);
            // Another < before the closing > means this tag was broken off. The search goes on
            // from that next <, which may start a proper tag.
            if (end == std::string_view::npos || (lt != std::string_view::npos && lt < end)) continue;
            Color c;
            // An unknown colour records no tag, so its text stays visible and a later closing tag
            // pairs with an earlier opening one, if there is any.
            if (ParseColor(rest.substr(kOpen.size(), end - kOpen.size()), c)) tags.push_back({i, end + 1, true, c});
        }
    }
    // A closing tag takes the nearest open one. In "<color=red>a<color=blue>b</color>" the close
    // belongs to blue, so the text reads "<color=red>a" uncoloured and then "b" in blue.
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (tags[t].open) {
            stack.push_back(t);
        } else if (!stack.empty()) {
            tags[stack.back()].matched = true;
            tags[t].matched = true;
            stack.pop_back();
        }
    }

    std::size_t count = 0;  // runs written so far; those past it are old ones to reuse
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        bool colored = !colors.empty();
        Color c = colored ? colors.back() : Color::White();
        // Neighbouring pieces that look the same are joined, so red "a" followed directly by red
        // "b" makes the single run "ab".
        if (count > 0 && runs[count - 1].colored == colored && (!colored || runs[count - 1].color == c)) {
            runs[count - 1].text.append(piece);
            return;
        }
        if (count < runs.size()) {
            TextRun& run = runs[count];
            run.text.assign(piece);
            run.color = colored ? colors.back() : Color::White();
            run.colored = colored;
        } else {
            runs.push_back({std::string(piece), c, colored});
        }
        ++count;
    };
    std::size_t at = 0;
    for (const Tag& tag : tags) {
        if (!tag.matched) continue;
        emit(text.substr(at, tag.pos - at));
        // The matched tags nest properly, so a closing tag here has its colour on the stack and
        // pop_back never meets an empty one. Popping brings back the enclosing colour.
        if (tag.open)
            colors.push_back(tag.color);
        else
            colors.pop_back();
        at = tag.pos + tag.len;
    }
    emit(text.substr(at));
    // Drops the runs left over from an earlier, longer text.
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(count), runs.end());
}

// ---------------------------------------------------------------- Image

void Image::SetFill(float amount) {
    if (!(amount >= 0.f)) amount = 0.f;  // NaN too
    fillAmount = std::min(amount, 1.f);
}

void Image::Inspect(Inspector& out) const {
    out.Field("fillAmount", fillAmount);
    out.Field("sprite", sprite ? std::string_view("set") : std::string_view("none"));
}

// ---------------------------------------------------------------- Button

namespace {

bool Carries(const std::vector<Binding>& list, std::string_view label) {
    for (const Binding& b : list)
        if (b.label == label) return true;
    return false;
}

// Handlers may rebind the control they run from (an offer rebinding its unlock button), so
// the calls run from a copy and changes show from the next event.
void RunBindings(const std::vector<Binding>& list) {
    // The copies are made before the first call, because a handler that changes the list could
    // destroy the function being run or invalidate the loop.
    if (list.empty()) return;
    if (list.size() == 1) {
        std::function<void()> call = list[0].call;
        if (call) call();
        return;
    }
    std::vector<std::function<void()>> calls;
    calls.reserve(list.size());
    for (const Binding& b : list) calls.push_back(b.call);
    for (auto& c : calls)
        if (c) c();
}

// Clears EventSystem's raw pointers to the control without running any handler. Controls may be
// disabled when no engine is current or it has no EventSystem, hence both checks.
void ForgetControl(const Behaviour* b) {
    if (!Engine::HasCurrent()) return;
    if (EventSystem* es = Engine::Current().Find<EventSystem>()) es->Forget(b);
}

std::string Labels(const std::vector<Binding>& list) {
    std::string s;
    for (const Binding& b : list) {
        if (!s.empty()) s += ", ";
        s += b.label;
    }
    return s;
}

}  // namespace

// Labels need not be unique: bindings that share one are all kept and run in the order they were
// added. EventSystem finds a button by these labels.
void Button::AddListener(std::string label, std::function<void()> call) {
    onClick.push_back({std::move(label), std::move(call)});
}
void Button::AddPointerDownListener(std::string label, std::function<void()> call) {
    onPointerDown.push_back({std::move(label), std::move(call)});
}
void Button::AddPointerUpListener(std::string label, std::function<void()> call) {
    onPointerUp.push_back({std::move(label), std::move(call)});
}

// EventSystem runs the release before the click, so an onPointerUp handler that makes the button
// unusable also stops the click.
void Button::Click() {
    if (!usable()) return;
    RunBindings(onClick);
}

void Button::PointerDown() {
    if (!usable()) return;
    // Set before the handlers run, so that if one of them disables the button, OnDisable sees a
    // held button and releases it.
    pressed_ = true;
    RunBindings(onPointerDown);
}

void Button::PointerUp() {
    // Without a press that went through, or after OnDisable has already ended it, there is nothing
    // to release.
    if (!pressed_) return;
    pressed_ = false;
    if (!usable()) return;
    RunBindings(onPointerUp);
}

bool Button::HasBinding(std::string_view label) const {
    return Carries(onClick, label) || Carries(onPointerDown, label) || Carries(onPointerUp, label);
}

void Button::OnDisable() {
    // The held state is saved and cleared, and the pointers are dropped, before any handler runs.
    // A release arriving during or after the handlers then finds nothing held, so the bindings run
    // once and no click follows.
    const bool wasHeld = pressed_;
    pressed_ = false;
    ForgetControl(this);
    // A hold control hidden while held (a panel over it) never hears the finger or key come
    // up: it is let go now, so nothing stays held behind the panel. Not when it goes with its
    // scene, whose handlers may be gone already.
    if (wasHeld && !object()->destroyRequested()) RunBindings(onPointerUp);
}

void Button::Inspect(Inspector& out) const {
    out.Field("interactable", interactable);
    // The joined string is a temporary that lives until the end of this statement, so the view is
    // valid only during the call.
    out.Field("onClick", std::string_view(Labels(onClick)));
    if (!onPointerDown.empty()) out.Field("onPointerDown", std::string_view(Labels(onPointerDown)));
    if (!onPointerUp.empty()) out.Field("onPointerUp", std::string_view(Labels(onPointerUp)));
}

// ---------------------------------------------------------------- Slider

float Slider::Constrain(float v) const {
    // A slider may run backwards, with minValue above maxValue, but std::clamp needs its bounds in
    // order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    // The comparison uses the constrained value, so dragging a whole-number slider from 3.1 to 3.4
    // stays at 3 and notifies nobody. The new value is stored before the handlers run, so they can
    // read it.
    float c = Constrain(v);
    if (c == value_) return;
    value_ = c;
    RunBindings(onValueChanged);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A backwards range still works: from 10 to 0, a value of 2.5
    // gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    // NaN is ignored here and the value kept, whereas SetValue would turn it into the lower bound.
    if (!(t == t)) return;
    t = std::clamp(t, 0.f, 1.f);
    // With whole numbers from 0 to 10, a pointer at 0.26 gives 2.6, stored as 3, and
    // normalizedValue then reports 0.3: the slider snaps to its steps.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::AddListener(std::string label, std::function<void()> call) {
    onValueChanged.push_back({std::move(label), std::move(call)});
}

bool Slider::HasBinding(std::string_view label) const { return Carries(onValueChanged, label); }

// A slider has no release bindings to run; dropping the pointers is enough to make later moves of
// a held finger do nothing.
void Slider::OnDisable() { ForgetControl(this); }

void Slider::Inspect(Inspector& out) const {
    out.Field("value", value_);
    out.Field("minValue", minValue);
    out.Field("maxValue", maxValue);
    out.Field("wholeNumbers", wholeNumbers);
    out.Field("interactable", interactable);
    out.Field("onValueChanged", std::string_view(Labels(onValueChanged)));
}

}  // namespace eng
