/*
 * Plays tween clips on a scene object and its children, with one current state per layer. Prepare
 * flattens the controller into tracks, each with its resting value, and into parallel transition
 * lists. Each Update prepares if the controller pointer has changed, then for each layer picks a
 * state from the flags, adds the frame's time and lets Apply write the blended values. Enter is
 * the one way into a state and puts the old state's targets back to rest first.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

namespace eng {

namespace {
// Gives CurrentState something lasting to return by reference when no state is playing.
const std::string kNoState;

Vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

// A blink of 0.5 seconds delayed by 1 ends at 1 + 2 * 0.5 = 2 seconds. Negative durations count as
// 0, and a clip without tweens has length 0.
float AnimClip::length() const {
    float len = 0.f;
    for (const Tween& t : tweens) {
        // A blink's cycle is on, then off.
        float d = std::max(t.duration, 0.f) * (t.property == TweenProperty::Blink ? 2.f : 1.f);
        len = std::max(len, t.delay + d);
    }
    return len;
}

// Only ever grows the list, so weights already set on higher layers survive.
void Animator::EnsureLayers() {
    int n = controller ? std::max(1, controller->layerCount) : 1;
    if (static_cast<int>(layers_.size()) < n) layers_.resize(n);
}

// Finds a flag or adds it as false. Flags are never removed or reordered, which keeps the indices
// stored in transitionFlag_ valid.
int Animator::FlagIndex(std::string_view name) {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i].name == name) return static_cast<int>(i);
    flags_.push_back({std::string(name), false});
    return static_cast<int>(flags_.size()) - 1;
}

void Animator::Awake() {
    EnsureLayers();
    // Registers the transitions' flags early, so Inspect lists them as false before anyone sets
    // them.
    if (controller)
        for (const AnimTransition& t : controller->transitions) FlagIndex(t.flag);
}

void Animator::Start() { Prepare(); }

void Animator::Prepare() {
    EnsureLayers();
    // Compares the pointer only, so changing the contents of an attached controller does not
    // rebuild the tracks.
    if (prepared_ == controller) return;
    // Stored before the null check, so that detaching the controller also clears the lists once.
    prepared_ = controller;
    tracks_.clear();
    transitionState_.clear();
    transitionFlag_.clear();
    transitionWhen_.clear();
    // State indices belong to the previous controller and are dropped, but the weight is kept
    // because it may have been set before the controller was attached.
    for (Layer& l : layers_) l = Layer{-1, 0.f, l.weight};
    if (!controller) return;
    for (std::size_t s = 0; s < controller->states.size(); ++s) {
        const AnimClip& clip = controller->states[s].clip;
        for (std::size_t t = 0; t < clip.tweens.size(); ++t) {
            Track track{static_cast<int>(s), static_cast<int>(t), {}, Vec4(0.f)};
            std::string_view path = clip.tweens[t].path;
            bool ok = true;
            // Turns "1/0" into the indices 1 and 0. An empty path skips the loop and leaves no
            // indices, which Resolve takes as the animated object itself.
            while (!path.empty()) {
                std::size_t slash = path.find('/');
                std::string_view part = path.substr(0, slash);
                int index = 0;
                if (part.empty()) ok = false;
                for (char c : part) {
                    if (c < '0' || c > '9') ok = false;
                    // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. After
                    // a bad character the value no longer matters, because the track is dropped
                    // below.
                    index = index * 10 + (c - '0');
                }
                track.path.push_back(index);
                path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            }
            if (!ok) {
                Log::Warning("Animator: bad child path \"" + clip.tweens[t].path + "\" in state \"" +
                             controller->states[s].name + "\" on " + object()->name);
                // Only this tween is left out; the rest of the state still plays.
                continue;
            }
            // Resting values for all states are read in this one pass, before this controller's
            // states write anything. Reading them later could pick up a half-played tween as the
            // rest.
            if (SceneObject* target = Resolve(track)) track.rest = Read(*target, clip.tweens[t].property);
            tracks_.push_back(std::move(track));
        }
    }
    for (const AnimTransition& t : controller->transitions) {
        // An unknown target is stored as -1 rather than skipped, so the three lists keep the same
        // index for the same transition.
        transitionState_.push_back(StateIndex(t.to));
        transitionFlag_.push_back(FlagIndex(t.flag));
        transitionWhen_.push_back(t.when);
    }
}

// With duplicate names the first state listed is found.
int Animator::StateIndex(std::string_view name) const {
    if (!controller) return -1;
    for (std::size_t i = 0; i < controller->states.size(); ++i)
        if (controller->states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Only stores the value; the state changes at the next Update, when the transitions are checked.
void Animator::SetBool(std::string_view flag, bool value) { flags_[FlagIndex(flag)].value = value; }

bool Animator::GetBool(std::string_view flag) const {
    for (const Flag& f : flags_)
        if (f.name == flag) return f.value;
    return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    EnsureLayers();
    // Allows a weight for a layer the controller does not have yet, such as before one is
    // assigned.
    if (layer >= static_cast<int>(layers_.size())) layers_.resize(layer + 1);
    // Only NaN differs from itself. It would pass through the clamp and spoil every blended value,
    // so it becomes 0.
    if (!(weight == weight)) weight = 0.f;
    layers_[layer].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
    // Before the list exists, layer 0 answers its default weight of 1 and other layers answer 0.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return layer == 0 ? 1.f : 0.f;
    return layers_[layer].weight;
}

// Jumps without looking at flags, but the next Update still checks the transitions. If one leads
// to another state of the layer and none that matches leads to this one, the layer leaves again.
void Animator::Play(std::string_view state) {
    int s = StateIndex(state);
    if (s < 0) {
        Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + object()->name);
        return;
    }
    EnsureLayers();
    int layer = controller->states[s].layer;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    Enter(layer, s);
}

const std::string& Animator::CurrentState(int layer) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(layers_.size())) return kNoState;
    int s = layers_[layer].state;
    return s >= 0 && s < static_cast<int>(controller->states.size()) ? controller->states[s].name : kNoState;
}

// This is the total time since the state was entered. Looping wraps only a local copy in Apply, so
// the value keeps growing past the clip's length.
float Animator::StateTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.f;
    return layers_[layer].time;
}

void Animator::Enter(int layer, int state) {
    Layer& l = layers_[layer];
    // Must run while l.state still names the old state. Entering the state that is already playing
    // also restores it, then starts it from 0.
    if (l.state >= 0) Restore(l.state);
    l.state = state;
    l.time = 0.f;
}

void Animator::Update() {
    Prepare();
    if (!controller) return;
    const int stateCount = static_cast<int>(controller->states.size());
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        Layer& l = layers_[layer];
        // A layer with no state yet takes the first one listed for it; a layer that owns no states
        // is skipped. The transitions below run in the same frame, so the default may be left
        // before it is ever applied.
        if (l.state < 0) {
            for (int s = 0; s < stateCount; ++s)
                if (controller->states[s].layer == layer) {
                    Enter(layer, s);
                    break;
                }
            if (l.state < 0) continue;
        }
        int first = -1;
        bool stay = false;
        // The lists were made from the controller when it was attached: a controller is data
        // that does not change while it plays.
        for (std::size_t t = 0; t < transitionState_.size(); ++t) {
            int target = transitionState_[t];
            if (target < 0 || target >= stateCount || controller->states[target].layer != layer) continue;
            if (flags_[transitionFlag_[t]].value != transitionWhen_[t]) continue;
            // Suppose transitions to "run" and then "jump" both match. From idle the layer goes to
            // "run", the first listed, but a layer already in "jump" stays there even though "run"
            // comes earlier.
            if (target == l.state) {
                stay = true;
                break;
            }
            if (first < 0) first = target;
        }
        if (!stay && first >= 0) Enter(layer, first);
        // Added after a change of state, so a new state is first applied at one frame's time, not
        // at 0.
        l.time += Time::deltaTime;
        Apply(layer);
    }
}

// Walks the child indices again on each call instead of keeping a pointer, so it follows the
// hierarchy as it is now. It gives null as soon as a step finds no child, and callers then skip
// the track.
SceneObject* Animator::Resolve(const Track& t) const {
    SceneObject* o = object();
    for (int i : t.path) {
        if (!o) return nullptr;
        o = o->child(i);
    }
    return o;
}

void Animator::Apply(int layer) {
    const Layer& l = layers_[layer];
    const AnimClip& clip = controller->states[l.state].clip;
    float t = l.time;
    if (clip.loop) {
        float len = clip.length();
        // A clip of 2 seconds at time 5 is sampled at 1. The length check is needed because fmod
        // by 0 gives NaN.
        if (len > 0.f) t = std::fmod(t, len);
    }
    for (Track& track : tracks_) {
        if (track.state != l.state) continue;
        SceneObject* target = Resolve(track);
        if (!target) continue;
        const Tween& tw = clip.tweens[track.tween];
        Vec4 v;
        if (tw.property == TweenProperty::Blink) {
            float since = t - tw.delay;
            // Holds `from` before the delay and when the duration is 0, which also avoids dividing
            // by 0. With a duration of 0.5, 0.3 seconds falls in interval 0 and shows `from`, 0.7
            // in interval 1 and shows `to`, and 1.2 in interval 2 and shows `from` again.
            bool on = since < 0.f || tw.duration <= 0.f ||
                      static_cast<long long>(std::floor(since / tw.duration)) % 2 == 0;
            v = on ? tw.from : tw.to;
        } else {
            // With a delay of 1 and a duration of 2, time 2 gives p = 0.5. The clamp holds `from`
            // before the delay and `to` after the end; without a duration the value jumps at the
            // delay.
            float p = tw.duration > 0.f ? std::clamp((t - tw.delay) / tw.duration, 0.f, 1.f) : (t >= tw.delay ? 1.f : 0.f);
            v = glm::mix(tw.from, tw.to, p);
        }
        // Blends from the resting value, not from what an earlier layer wrote: rest 1, clip 0 and
        // weight 0.25 give 0.75. A later layer thus replaces an earlier one's value whatever its
        // weight.
        Write(*target, PartsOf(track, *target), tw.property, glm::mix(track.rest, v, l.weight));
    }
}

// Writes the full resting values whatever the layer's weight is.
void Animator::Restore(int state) {
    for (Track& track : tracks_) {
        if (track.state != state) continue;
        if (SceneObject* target = Resolve(track))
            Write(*target, PartsOf(track, *target), controller->states[state].clip.tweens[track.tween].property,
                  track.rest);
    }
}

Vec4 Animator::Read(SceneObject& target, TweenProperty p) const {
    switch (p) {
        case TweenProperty::Position:
            if (auto* rt = target.GetComponent<RectTransform>()) return {rt->anchoredPosition, 0.f, 0.f};
            return {target.transform()->localPosition, 0.f};
        case TweenProperty::Scale:
            return {target.transform()->localScale, 0.f};
        case TweenProperty::Color:
            if (auto* g = target.GetComponent<Graphic>()) return ToVec(g->color);
            if (auto* m = target.GetComponent<MeshRenderer>()) return ToVec(m->color);
            return ToVec(Color::White());
        case TweenProperty::Alpha:
        case TweenProperty::Blink:
            // Alpha travels in x, where Write expects it. A graphic is preferred over a mesh
            // renderer, and a target with neither counts as opaque.
            if (auto* g = target.GetComponent<Graphic>()) return {g->color.a, 0.f, 0.f, 0.f};
            if (auto* m = target.GetComponent<MeshRenderer>()) return {m->color.a, 0.f, 0.f, 0.f};
            return {1.f, 0.f, 0.f, 0.f};
    }
    return Vec4(0.f);
}

const Animator::TargetParts& Animator::PartsOf(Track& track, SceneObject& target) {
    TargetParts& p = track.parts;
    // Another object at the same path has a different id, and adding a component changes the
    // count. Either one forces a new search, so pointers found on the old object are not used for
    // the new one.
    if (p.id == target.id() && p.componentCount == target.components().size()) return p;
    p = TargetParts{};
    p.id = target.id();
    p.componentCount = target.components().size();
    for (auto& c : target.components()) {
        if (!p.rect) p.rect = dynamic_cast<RectTransform*>(c.get());
        Color* color = nullptr;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            color = &g->color;
        else if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
            color = &m->color;
        // The size check keeps the writes inside the fixed array.
        if (color && p.colorCount < static_cast<int>(p.colors.size())) p.colors[p.colorCount++] = color;
    }
    return p;
}

void Animator::Write(SceneObject& target, const TargetParts& parts, TweenProperty p, Vec4 v) {
    switch (p) {
        case TweenProperty::Position:
            if (parts.rect)
                parts.rect->anchoredPosition = Vec2(v);
            else
                target.transform()->localPosition = Vec3(v);
            return;
        case TweenProperty::Scale:
            target.transform()->localScale = Vec3(v);
            return;
        case TweenProperty::Color:
        case TweenProperty::Alpha:
        case TweenProperty::Blink:
            for (int i = 0; i < parts.colorCount; ++i) {
                if (p == TweenProperty::Color)
                    *parts.colors[static_cast<std::size_t>(i)] = ToColor(v);
                else
                    parts.colors[static_cast<std::size_t>(i)]->a = v.x;
            }
            return;
    }
}

void Animator::Inspect(Inspector& out) const {
    out.Field("controller", controller ? std::string_view(controller->name) : std::string_view("none"));
    static const char* kStateNames[] = {"layer0.state", "layer1.state", "layer2.state", "layer3.state"};
    static const char* kWeightNames[] = {"layer0.weight", "layer1.weight", "layer2.weight", "layer3.weight"};
    // Stops at four layers because the name tables above have four entries.
    for (int i = 0; i < static_cast<int>(layers_.size()) && i < 4; ++i) {
        out.Field(kStateNames[i], std::string_view(CurrentState(i)));
        out.Field(kWeightNames[i], layers_[i].weight);
    }
    for (const Flag& f : flags_) out.Field(f.name.c_str(), f.value);
}

}  // namespace eng
