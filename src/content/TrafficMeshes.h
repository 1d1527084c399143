#pragma once
// Traffic cars as low-poly meshes: nose toward +z, wheels on y = 0, centred on the origin in x
// and z. Each kind has its own size, which the templates use for their trigger volumes.
//
// The kinds are one table, kTraffic: the meshes, the templates and the count all come from it,
// so a new kind is one row here plus its body builder in TrafficMeshes.cpp.
#include <array>

#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

class LowPolyBuilder;

struct TrafficDims {
    float width;
    float height;
    float length;
};

// The bodies, defined in TrafficMeshes.cpp.
namespace traffic_bodies {
void Saloon(LowPolyBuilder& b, const TrafficDims& d);
void Hatchback(LowPolyBuilder& b, const TrafficDims& d);
void Van(LowPolyBuilder& b, const TrafficDims& d);
void Truck(LowPolyBuilder& b, const TrafficDims& d);
void Bus(LowPolyBuilder& b, const TrafficDims& d);
void Taxi(LowPolyBuilder& b, const TrafficDims& d);
void Pickup(LowPolyBuilder& b, const TrafficDims& d);
}  // namespace traffic_bodies

struct TrafficKindRow {
    const char* name;
    TrafficDims dims;
    void (*body)(LowPolyBuilder&, const TrafficDims&);
};

inline constexpr std::array kTraffic = {
    TrafficKindRow{"Saloon", {1.85f, 1.45f, 4.6f}, traffic_bodies::Saloon},
    TrafficKindRow{"Hatchback", {1.75f, 1.5f, 3.9f}, traffic_bodies::Hatchback},
    TrafficKindRow{"Van", {2.f, 2.4f, 5.2f}, traffic_bodies::Van},
    TrafficKindRow{"Truck", {2.5f, 3.6f, 10.f}, traffic_bodies::Truck},
    TrafficKindRow{"Bus", {2.55f, 3.2f, 11.f}, traffic_bodies::Bus},
    TrafficKindRow{"Taxi", {1.85f, 1.45f, 4.6f}, traffic_bodies::Taxi},
    TrafficKindRow{"Pickup", {1.95f, 1.8f, 5.3f}, traffic_bodies::Pickup},
};
inline constexpr int kTrafficKinds = static_cast<int>(kTraffic.size());

// A kind is its row in kTraffic.
using TrafficKind = int;

TrafficDims DimsOf(TrafficKind kind);
const char* NameOf(TrafficKind kind);
void BuildTrafficCar(TrafficKind kind, eng::Mesh& out);

}  // namespace content
