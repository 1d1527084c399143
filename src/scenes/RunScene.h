#pragma once
// The run scenes (build indices 3, 4 and 5): one builder, the scene index picks the values that
// differ. What a run scene holds, as a scene editor would:
//   InfoControl         profile (root), SoundManager (child 0) and its temporary-sound template
//   CurvedWorld         the bend controller
//   GameController      run controller + road and traffic generator; children: 0 Road
//                       (patches parent), 1 Wind, 2 Traffic (hurdles parent)
//   PlayerCar           at the origin facing +z, tagged "Player": car controller, engine sound,
//                       animator, body volume; children: 0 BodyPivot (skid sound) -> 0 ModelMount,
//                       1 Wheels (FL, FR, RL, RR), 2 TyreSmoke (right, left), 3 Feedback,
//                       4.. the camera rigs
//   Canvas              game, power-up, pause, winner, failed and target panels, the fader
// The road patches and traffic come from BuildTrack (RunTrack.cpp).
#include "platform/core/World.h"

class CarController;
class GameController;
class Level_Generator;

namespace eng {
class CurvedWorldController;
}

namespace scenes {

// What the track builder gets to fill in.
struct RunSceneRefs {
    int sceneIndex = 0;
    GameController* controller = nullptr;
    Level_Generator* generator = nullptr;  // on the controller's object
    eng::SceneObject* patchesParent = nullptr;
    eng::SceneObject* hurdlesParent = nullptr;
    CarController* car = nullptr;
    eng::CurvedWorldController* bend = nullptr;
};

void BuildRunScene(eng::World& world, int sceneIndex);

// The panels of the run, wired to the controller (RunPanels.cpp).
void BuildRunPanels(eng::World& world, GameController& gc, CarController& car);

// The road and traffic of the run (RunTrack.cpp): road kinds, patch and traffic templates, the
// generator's speeds and distances.
void BuildTrack(eng::World& world, RunSceneRefs& refs);

}  // namespace scenes
