#pragma once
// What the autopilot sees of a run: where the player car is, and the gems and traffic ahead of
// it, read from the scene as a driver reads the road. Fixed room, so looking allocates nothing.
#include <array>
#include <cstdint>

#include "platform/core/World.h"

namespace autopilot {

struct Sighting {
    float x = 0.f;   // across the road
    float dz = 0.f;  // ahead of the car (negative: beside or behind it)
};

struct RoadView {
    static constexpr int kMaxGems = 96;
    static constexpr int kMaxTraffic = 48;

    bool hasCar = false;
    float carX = 0.f;
    std::array<Sighting, kMaxGems> gems{};
    int gemCount = 0;
    std::array<Sighting, kMaxTraffic> traffic{};
    int trafficCount = 0;

    void Clear() {
        hasCar = false;
        gemCount = trafficCount = 0;
    }
    void AddGem(Sighting s) {
        if (gemCount < kMaxGems) gems[static_cast<std::size_t>(gemCount++)] = s;
    }
    void AddTraffic(Sighting s) {
        if (trafficCount < kMaxTraffic) traffic[static_cast<std::size_t>(trafficCount++)] = s;
    }
};

// The player car (the body tagged "Player"), the gems still to be taken and the traffic cars
// (their hit volumes), in world positions relative to the car.
void Look(const eng::World& world, RoadView& view);

// Where across the road the car should head: the place with the most gems ahead on a path no
// traffic car blocks, preferring to stay put. `wobble` (-1..1) is the player's own
// unsteadiness; it tips the choice between places that score alike, never into a car.
float ChooseLine(const RoadView& view, float wobble);

// Where to head to be hit: the nearest traffic car ahead, or where the car is when none is.
float ChooseCrashLine(const RoadView& view);

// The places the car may head for: the asphalt, lane centres and the lines between them.
inline constexpr std::array<float, 7> kLines = {-5.f, -4.f, -2.f, 0.f, 2.f, 4.f, 5.f};

}  // namespace autopilot
