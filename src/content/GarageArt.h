#pragma once
// Side-view pictures of every car for the garage's car buttons, painted in each model's own
// colours, and the turntable's base. Built once per process on first use.
#include <vector>

#include "platform/render/Render.h"

namespace content {

struct GarageArt {
    std::vector<eng::Picture> categoryCars;   // 16: category c, index i at 4c + i
    std::vector<eng::Picture> testDriveCars;  // 12
    eng::Mesh turntableBase;                  // a striped disc around its own z axis
};

const GarageArt& Garage();

}  // namespace content
