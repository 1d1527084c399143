#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/input/InputTape.h"
#include "platform/ui/UI.h"

namespace eng {

namespace {

// A canvas nested in another is reached by the walk from its ancestor, so listing it as well would
// visit its subtree twice.
bool IsRootCanvas(const SceneObject& o) {
    for (const SceneObject* p = o.parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The control this object is, or lies inside (up to its canvas), or nullptr.
Behaviour* ControlOf(const SceneObject& o) {
    // The search goes outwards from the object itself, so touching a label inside a button finds
    // the button. A disabled control is passed over and the search goes on.
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        if (Button* b = p->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
        if (Slider* s = p->GetComponent<Slider>(); s && s->isActiveAndEnabled()) return s;
        // Checked after the controls, so one sitting on the canvas object itself still counts.
        if (p->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool TakesTouches(const SceneObject& o) {
    for (auto& c : o.components()) {
        // A graphic with raycastTarget off does not end the loop: a Button beside it on the same
        // object still takes the touch.
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->raycastTarget) return true;
        } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Slider*>(c.get())) {
            return true;
        }
    }
    return false;
}

// A null control casts to null both times and gives false.
bool Usable(const Behaviour* c) {
    if (auto* b = dynamic_cast<const Button*>(c)) return b->usable();
    if (auto* s = dynamic_cast<const Slider*>(c)) return s->usable();
    return false;
}

// Visits the active objects of a subtree topmost first (the reverse of drawing order: later
// children before earlier ones, children before their parent). Stops when `f` returns true.
template <class F> bool VisitTopmostFirst(const SceneObject& o, F& f) {
    // An inactive object hides its whole subtree, so its children are not looked at.
    if (!o.activeInHierarchy()) return false;
    const Transform* t = o.transform();
    for (int i = t->childCount() - 1; i >= 0; --i)
        if (VisitTopmostFirst(*t->ChildObject(i), f)) return true;
    return f(o);
}

// Whether a press on this control may go ahead now: a playback holds every live press back but
// the way out's.
bool Passes(Engine& engine, const Behaviour* c) {
    const InputTape* tape = engine.Find<InputTape>();
    if (!tape || !tape->holdsLive()) return true;
    const auto* b = dynamic_cast<const Button*>(c);
    return b && b->liveDuringPlayback;
}

void Note(Engine& engine, InputRecording::Op op, const Button& b) {
    if (InputTape* tape = engine.Find<InputTape>()) tape->Control(op, b);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) { canvases_.reserve(16); }

// The list is shared scratch, so the callbacks run while walking it must not start another search:
// that would rewrite the list under the loop.
void EventSystem::CollectCanvases() const {
    canvases_.clear();
    for (auto& o : engine_.world().objects()) {
        if (o->destroyRequested() || !o->activeInHierarchy()) continue;
        const Canvas* c = o->GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled() && IsRootCanvas(*o)) canvases_.push_back(c);
    }
    // Topmost first: higher sorting order, and among equals the canvas made later. An insertion
    // sort, stable and free of the temporary buffer std::stable_sort may take, on a handful.
    std::reverse(canvases_.begin(), canvases_.end());
    // With A(0), B(5), C(0) made in that order, the reversal gives C, B, A and the sort gives B,
    // C, A. The strict comparison keeps C ahead of A.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        std::size_t j = i;
        while (j > 0 && canvases_[j - 1]->sortingOrder < c->sortingOrder) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = c;
    }
}

Behaviour* EventSystem::HitTest(Vec2 p) const {
    CollectCanvases();
    Behaviour* hit = nullptr;
    bool blocked = false;
    auto probe = [&](const SceneObject& o) {
        if (!TakesTouches(o)) return false;
        Vec4 r = ComputeUIRect(o, screenSize).rect;
        // Scaled to nothing: not even the point it shrank to takes a touch.
        if (r.z <= 0.f || r.w <= 0.f) return false;
        if (p.x < r.x || p.x > r.x + r.z || p.y < r.y || p.y > r.y + r.w) return false;
        Behaviour* c = ControlOf(o);
        if (c && Usable(c)) hit = c;
        blocked = true;
        return true;
    };
    for (const Canvas* c : canvases_) {
        VisitTopmostFirst(*c->object(), probe);
        if (blocked) break;
    }
    return hit;
}

int EventSystem::Holders(const Behaviour* control) const {
    int n = 0;
    for (const Behaviour* p : pointers_) n += p == control ? 1 : 0;
    return n;
}

// Several pointers (two keys, two fingers, a key and the script) may hold one button: its press
// runs for the first of them and its release once the last has let go, so a hold counts once.
void EventSystem::Take(int id, Behaviour* control) {
    pointers_[id] = control;
    if (auto* b = dynamic_cast<Button*>(control); b && Holders(b) == 1) {
        Note(engine_, InputRecording::Op::Down, *b);
        b->PointerDown();
    }
}

void EventSystem::LetGo(int id) {
    Behaviour* c = std::exchange(pointers_[id], nullptr);
    if (auto* b = dynamic_cast<Button*>(c); b && Holders(b) == 0) {
        Note(engine_, InputRecording::Op::Up, *b);
        b->PointerUp();
    }
}

void EventSystem::PointerDown(Vec2 p, int id) {
    if (id < 0 || id >= kMaxPointers) return;
    if (pointers_[id]) PointerUp(p, id);  // a lost up: end the old press first
    Behaviour* c = HitTest(p);
    if (!c || !Passes(engine_, c)) return;
    Take(id, c);
    if (dynamic_cast<Slider*>(c)) PointerMove(p, id);
}

void EventSystem::PointerMove(Vec2 p, int id) {
    if (id < 0 || id >= kMaxPointers) return;
    auto* s = dynamic_cast<Slider*>(pointers_[id]);
    if (!s || !s->usable() || !Passes(engine_, s)) return;
    Vec4 r = ComputeUIRect(*s->object(), screenSize).rect;
    if (r.z <= 0.f) return;
    s->SetNormalizedValue((p.x - r.x) / r.z);
}

void EventSystem::PointerUp(Vec2 p, int id) {
    if (id < 0 || id >= kMaxPointers) return;
    Behaviour* c = pointers_[id];
    if (!c) return;
    if (!Passes(engine_, c)) {
        pointers_[id] = nullptr;  // held from before the playback: its release is not the game's now
        return;
    }
    if (auto* b = dynamic_cast<Button*>(c)) {
        LetGo(id);
        if (HitTest(p) == b) {
            Note(engine_, InputRecording::Op::Click, *b);
            b->Click();
        }
    } else {
        PointerMove(p, id);
        pointers_[id] = nullptr;
    }
}

Behaviour* EventSystem::held(int id) const { return id >= 0 && id < kMaxPointers ? pointers_[id] : nullptr; }

void EventSystem::ControlDown(Button& b, int id) {
    if (id < 0 || id >= kMaxPointers) return;
    if (!b.usable() || pointers_[id] == &b || !Passes(engine_, &b)) return;
    // A pointer holds one control: whatever it held before is let go, not lost.
    if (pointers_[id]) LetGo(id);
    Take(id, &b);
}

void EventSystem::ControlUp(Button& b, int id) {
    if (id < 0 || id >= kMaxPointers) return;
    // An up from a pointer that does not hold the button (its release already ran when it was
    // hidden behind a pause, or there never was a down) has nothing left to release.
    if (pointers_[id] != &b) return;
    LetGo(id);
    Note(engine_, InputRecording::Op::Click, b);
    b.Click();
}

// Compares addresses without using the control, and leaves its pressed state alone.
void EventSystem::Forget(const Behaviour* control) {
    for (auto& p : pointers_)
        if (p == control) p = nullptr;
}

void EventSystem::ReleaseAll() {
    for (int id = 0; id < kMaxPointers; ++id) LetGo(id);
}

void EventSystem::Controls(std::vector<Behaviour*>& out) const {
    CollectCanvases();
    auto add = [&](const SceneObject& o) {
        for (auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get())) out.push_back(c.get());
        }
        // Returning false keeps the walk going through the whole tree. Results are appended to
        // whatever the caller's list already holds.
        return false;
    };
    for (const Canvas* c : canvases_) VisitTopmostFirst(*c->object(), add);
}

// When several buttons carry the label, the topmost one wins. Being covered by something else does
// not matter here, unlike in HitTest.
Button* EventSystem::FindButton(std::string_view label, bool includeUnusable) const {
    CollectCanvases();
    Button* found = nullptr;
    auto look = [&](const SceneObject& o) {
        for (auto& c : o.components()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (b && b->isActiveAndEnabled() && (includeUnusable || b->usable()) && b->HasBinding(label)) {
                found = b;
                return true;
            }
        }
        return false;
    };
    for (const Canvas* c : canvases_)
        if (VisitTopmostFirst(*c->object(), look)) break;
    return found;
}

// Works as FindButton does, against the labels of the value-changed bindings.
Slider* EventSystem::FindSlider(std::string_view label, bool includeUnusable) const {
    CollectCanvases();
    Slider* found = nullptr;
    auto look = [&](const SceneObject& o) {
        for (auto& c : o.components()) {
            auto* s = dynamic_cast<Slider*>(c.get());
            if (s && s->isActiveAndEnabled() && (includeUnusable || s->usable()) && s->HasBinding(label)) {
                found = s;
                return true;
            }
        }
        return false;
    };
    for (const Canvas* c : canvases_)
        if (VisitTopmostFirst(*c->object(), look)) break;
    return found;
}

}  // namespace eng
