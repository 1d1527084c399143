#pragma once
// A scene made only of engine parts, for developing and checking the renderer without the game:
// a bending road with lane marks, a car, traffic, skid ribbons, a sky, and a canvas with text,
// fills, buttons and a slider. The program's --test-scene shows it in place of the chosen scene.
#include "platform/core/Scenes.h"

namespace eng::sdl {

SceneDef RendererTestScene();

}  // namespace eng::sdl
