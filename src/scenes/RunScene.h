#pragma once
// The run scenes (build indices 3, 4 and 5): one builder, the scene index picks the values that
// differ. What a run scene holds, as a scene editor would:
//   InfoControl         profile (root), SoundManager (child 0) and its temporary-sound template
//   GameController      run controller + road and traffic generator; children: 0 CurvedWorld
//                       (the bend controller), 1 Wind
//   PlayerCar           at the origin facing +z: car controller, engine sound, animator;
//                       children: 0 BodyPivot (skid sound) -> 0 ModelMount, 1 Wheels (FL, FR,
//                       RL, RR), 2 TyreSmoke (right, left), 3 Feedback, 4.. the camera rigs
//   Canvas              game, power-up, pause, winner, failed and target panels, the fader
// The road and traffic, the car's steering limits, contact body and skid trails, and the
// off-road warning come from BuildTrack (TrackBuilder.h).
#include "platform/core/World.h"

class GameController;

namespace scenes {

void BuildRunScene(eng::World& world, int sceneIndex);

// The panels of the run, wired to the controller (RunPanels.cpp).
void BuildRunPanels(eng::World& world, GameController& gc);

}  // namespace scenes
