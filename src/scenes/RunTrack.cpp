// The road and traffic of a run scene: the road kinds (patch templates, counts, spacing,
// recycling distances, skies), the traffic templates and the generator's speeds. Called by
// BuildRunScene once the controller, the generator and its two parents exist.
#include "run/Level_Generator.h"
#include "scenes/RunScene.h"

namespace scenes {
namespace {

// The conveyor's base speed, read by the run controller as the run's normal speed.
constexpr float kMoveSpeed = 40.f;
constexpr float kHurdleDestroyOffset = 20.f;
constexpr eng::Vec2 kHurdleWait{2.f, 4.f};

}  // namespace

void BuildTrack(eng::World& /*world*/, RunSceneRefs& refs) {
    Level_Generator& gen = *refs.generator;
    gen.moveSpeed = kMoveSpeed;
    gen.hurdleDestroy_Offset = kHurdleDestroyOffset;
    gen.hurdleWait = kHurdleWait;
    // Road kinds (gen.pItems, at least two) and traffic templates (gen.hurdlesPrefab) go here.
}

}  // namespace scenes
