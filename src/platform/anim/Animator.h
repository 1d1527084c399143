#pragma once
// Animation controller: boolean flags, layer weights and named states, each state playing a
// small clip defined as data (tweens of position, scale, colour and alpha, or a blink) over game
// time, so everything stands still at time scale 0. Flags pick states through the controller's
// transitions.
//
// What a tween writes: Position is the anchored position of a UI element (x, y) or the local
// position of any other object (x, y, z); Scale the local scale; Color the colour of every
// UI graphic and mesh renderer on the target; Alpha (from.x → to.x) only their alpha; Blink
// switches their alpha
// between from.x and to.x every `duration` seconds for as long as the state plays.
// A layer's weight blends each value between the target's resting value (read when the
// animator starts) and the clip's; weight 0 leaves the resting value. Leaving a state puts what
// it animated back to rest before the next state applies, so a state only shows its own clip.
// Layers apply in order; a later layer wins on a value two layers both animate.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

class RectTransform;

enum class TweenProperty { Position, Scale, Color, Alpha, Blink };

struct Tween {
    std::string path;  // child path from the animated object ("" = itself; "1/0" = child 1's child 0)
    TweenProperty property = TweenProperty::Position;
    Vec4 from{0.f};
    Vec4 to{0.f};
    float duration = 0.25f;
    float delay = 0.f;  // seconds into the clip before the tween starts (it holds `from` till then)
};

struct AnimClip {
    std::string name;
    std::vector<Tween> tweens;
    bool loop = false;
    // End of the last tween.
    float length() const;
};

struct AnimState {
    std::string name;
    AnimClip clip;
    int layer = 0;
};

// Go to `to` when flag `flag` has value `when` (checked every frame, from any other state of
// the same layer). When several match, staying in a matching state wins over leaving it, and
// otherwise the first listed wins.
struct AnimTransition {
    std::string flag;
    bool when = true;
    std::string to;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimState> states;  // the first state of each layer is its default
    std::vector<AnimTransition> transitions;
    int layerCount = 1;
};

class Animator : public Behaviour {
public:
    const AnimatorController* controller = nullptr;

    // Unknown flags are made on first set and read false until then.
    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1
    float GetLayerWeight(int layer) const;
    // Jump to a named state now (on its layer), restarting it; unknown names log a warning.
    void Play(std::string_view state);
    // Name of the state playing on a layer ("" before the first frame or with no controller).
    const std::string& CurrentState(int layer = 0) const;
    // Seconds the current state of a layer has played.
    float StateTime(int layer = 0) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

private:
    struct Flag {
        std::string name;
        bool value;
    };
    struct Layer {
        int state = -1;
        float time = 0.f;
        float weight = 1.f;
    };
    // The components a track writes, found once per target object (keyed by the object's id,
    // which is never reused, and its component count) so a playing tween casts nothing.
    struct TargetParts {
        std::uint64_t id = 0;
        std::size_t componentCount = 0;
        RectTransform* rect = nullptr;
        std::array<Color*, 4> colors{};  // every graphic and mesh renderer's colour, in order
        int colorCount = 0;
    };
    // One tween of one state, resolved against this animator's object.
    struct Track {
        int state;
        int tween;
        std::vector<int> path;  // child indices
        Vec4 rest{0.f};
        TargetParts parts;
    };

    void EnsureLayers();
    void Prepare();
    int FlagIndex(std::string_view name);
    int StateIndex(std::string_view name) const;
    void Enter(int layer, int state);
    void Apply(int layer);
    void Restore(int state);
    SceneObject* Resolve(const Track& t) const;
    Vec4 Read(SceneObject& target, TweenProperty p) const;
    static const TargetParts& PartsOf(Track& track, SceneObject& target);
    static void Write(SceneObject& target, const TargetParts& parts, TweenProperty p, Vec4 v);

    std::vector<Flag> flags_;
    std::vector<Layer> layers_;
    std::vector<Track> tracks_;
    std::vector<int> transitionState_;  // per transition: target state index, or -1
    std::vector<int> transitionFlag_;   // per transition: index into flags_
    std::vector<bool> transitionWhen_;
    const AnimatorController* prepared_ = nullptr;
};

}  // namespace eng
