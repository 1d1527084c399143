#pragma once
// Traffic cars as low-poly meshes: nose toward +z, wheels on y = 0, centred on the origin in x
// and z. Each kind has its own size, which the templates use for their trigger volumes.
#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

enum class TrafficKind { Saloon, Hatchback, Van, Truck, Bus, Taxi, Pickup };
inline constexpr int kTrafficKinds = 7;

struct TrafficDims {
    float width;
    float height;
    float length;
};

TrafficDims DimsOf(TrafficKind kind);
const char* NameOf(TrafficKind kind);
void BuildTrafficCar(TrafficKind kind, eng::Mesh& out);

}  // namespace content
