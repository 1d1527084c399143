#pragma once
// Small meshes of the run's effects: a wind streak, a trail of tyre smoke and a car's soft
// shadow. Built once.
#include "platform/render/Render.h"

namespace content {

const eng::Mesh& WindStreak();
const eng::Mesh& TyreSmoke();
const eng::Mesh& CarShadow();

}  // namespace content
