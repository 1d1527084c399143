#pragma once
// Animation controller: boolean flags, layer weights and named states, each state playing a
// small clip defined as data (tweens of position, scale, colour and alpha, or a blink) over game
// time. Flags pick states through the controller's transitions.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

enum class TweenProperty { Position, Scale, Color, Alpha, Blink };

struct Tween {
    std::string path;  // child path from the animated object ("" = itself; "1/0" = child 1's child 0)
    TweenProperty property = TweenProperty::Position;
    Vec4 from{0.f};
    Vec4 to{0.f};
    float duration = 0.25f;
};

struct AnimClip {
    std::string name;
    std::vector<Tween> tweens;
    bool loop = false;
};

struct AnimState {
    std::string name;
    AnimClip clip;
    int layer = 0;
};

// Go to `to` when flag `flag` has value `when` (checked every frame, from any other state of
// the same layer).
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

    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // Jump to a named state now (on its layer); unknown names log a warning.
    void Play(std::string_view state);
    // Name of the state playing on a layer ("" before the first frame or with no controller).
    const std::string& CurrentState(int layer = 0) const;

    void Awake() override;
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
    std::vector<Flag> flags_;
    std::vector<Layer> layers_;
};

}  // namespace eng
