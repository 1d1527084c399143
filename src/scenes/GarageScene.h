#pragma once
// The garage scene (build index 1), as a scene editor would hold it:
//   InfoControl      profile (root), SoundManager (child 0) and its temporary-sound template
//   MainMenuGarage   the garage controller
//   Turntable        Stage_Controller; the shown car is its only child
//   TurntableBase    the spinning disc under the car
//   GarageCamera     the camera rig looking at the turntable
//   Canvas           top bar (gem and fuel counters), the main menu and every popup
#include "platform/core/World.h"

class MainMenuGarage;

namespace scenes {

void BuildGarageScene(eng::World& world);

// The panels of the garage, wired to the controller (GaragePanels.cpp).
void BuildGaragePanels(eng::World& world, MainMenuGarage& garage);

}  // namespace scenes
