#pragma once
// The car models: low-poly, flat-shaded meshes in four families of four (classic, muscle, retro,
// sports) and twelve test-drive cars, each with its own shape and paint, plus the shared wheel.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

struct CarModel {
    std::string name;
    eng::Mesh body;
    // Wheel centres in the model's frame (origin on the ground, +z ahead, +x right).
    eng::Vec3 wheelFL{0.f}, wheelFR{0.f}, wheelRL{0.f}, wheelRR{0.f};
    float length = 0.f;
    float width = 0.f;
    // The wheel wells: round the rest position of each wheel centre with this radius (in the y-z
    // plane), open from |x| = archInner out to the body's side.
    float archRadius = 0.f;
    float archInner = 0.f;
    eng::Color paint = eng::Color::White();  // the body colour (the garage's car pictures use it)
};

struct CarModels {
    std::vector<CarModel> categoryCars;   // 16: category c, index i at 4c + i
    std::vector<CarModel> testDriveCars;  // 12
    eng::Mesh wheel;                      // centred on its axle, axle along x
    float wheelRadius = 0.f;

    const CarModel& Category(int category, int index) const { return categoryCars[category * 4 + index]; }
};

// Built once per process on first use.
const CarModels& Cars();
// A fresh set (what Cars() builds once; for benchmarks).
CarModels BuildCarModels();

}  // namespace content
