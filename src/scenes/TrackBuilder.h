#pragma once
// Fills a run scene with its road and traffic conveyor, the player car's steering limits,
// contact body and skid trails, and the off-road warning. The run-scene builder calls it once,
// after it has made the run controller, the player car and the gameplay panel.
class CarController;
class Level_Generator;

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace scenes {

struct TrackSlots {
    eng::SceneObject* runController = nullptr;  // carries the run controller; the generator joins it
    CarController* car = nullptr;               // its object's child 0 is the body pivot
    eng::SceneObject* gamePlayPanel = nullptr;  // the off-road warning goes inside it
    int sceneIndex = 3;                         // the run scene (3 to 5): picks its roads and traffic
    int playerLevel = 1;                        // with the scene, sets the road's pace
};

Level_Generator* BuildTrack(eng::World& world, const TrackSlots& slots);

}  // namespace scenes
