#pragma once
// Small meshes of the run's effects: a wind streak and a puff of tyre smoke. Built once.
#include "platform/render/Render.h"

namespace content {

const eng::Mesh& WindStreak();
const eng::Mesh& TyreSmoke();

}  // namespace content
