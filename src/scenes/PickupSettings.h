#pragma once
// Where the road offers gems and bonus zones, and how contacts and pick-ups show, in one
// place. Lengths are in world units, times in seconds of game time.
#include <array>

#include "platform/core/Math.h"

namespace pickup_settings {

using eng::Color;
using eng::Vec3;

// Pick-ups on a patch, in patch coordinates (x across, z along; a patch is 60 long, centred on
// its origin). The asphalt runs to x +-6 with lanes at -4, 0 and 4; the shoulders beyond it
// start the off-road timer. Each gem's own first frame shifts it by up to 5 along the road, so
// one layout per look still varies from patch to patch.
//
// The road offers two gems a patch (one about every second) in different lanes, so a driver
// who takes them all changes lane through the traffic all the time. A first mission (10 gems
// and 3 close passes) takes 12 to 16 seconds of near-perfect driving, and longer for most.
//
// The bonus zone of a patch lies on the shoulder, just off the asphalt: a car reaches it only
// with its wheels off the road, which starts the off-road timer. A zone is worth 4 to 10 gems
// towards the mission (a bonus on the way in and one on the way out), so it is the quick way
// to a target, paid for with dips off the road between the traffic of the outer lane.
//
// A zone's bonus number is shown at the zone's place on its patch read as a place in the
// world, ten units up. With its z at 5 to 7 that is where the pad is as the car drives onto
// it: the numbers come up over the pad, just ahead of the car in every camera.
inline constexpr int kGemsPerPatch = 2;
struct PickupLayout {
    std::array<Vec3, kGemsPerPatch> gems;
    Vec3 zone;
};
inline constexpr float kZoneX = 7.6f;
// In the order of the road looks: highway, desert, forest, city.
inline constexpr std::array<PickupLayout, 4> kLayouts = {{
    {{{{0.f, 0.f, -16.f}, {-4.f, 0.f, 14.f}}}, {kZoneX, 0.f, 6.f}},
    {{{{4.f, 0.f, -14.f}, {-4.f, 0.f, 12.f}}}, {-kZoneX, 0.f, 5.f}},
    {{{{-4.f, 0.f, -18.f}, {4.f, 0.f, 6.f}}}, {kZoneX, 0.f, 7.f}},
    {{{{4.f, 0.f, -20.f}, {0.f, 0.f, 10.f}}}, {-kZoneX, 0.f, 6.f}},
}};

// A gem is taken when the car's body (1.9 wide) comes within 1.75 of its centre line.
inline constexpr Vec3 kGemTriggerSize{1.6f, 2.2f, 1.6f};
inline constexpr Vec3 kGemTriggerCenter{0.f, 1.1f, 0.f};
// A collected gem is drawn again once it is this far behind the car (behind every camera).
inline constexpr float kGemShowAgainBehindZ = -15.f;
// The sparkle of a pick-up (shown from quality level 1).
inline constexpr int kSparkleCount = 14;
inline constexpr float kSparkleSpeed = 3.f;
inline constexpr float kSparkleSize = 0.14f;
inline constexpr float kSparkleSeconds = 0.5f;
inline constexpr Color kSparkleColor{0.55f, 1.f, 0.9f, 1.f};

// Numbers in the world lean back a little so their faces catch the sun: upright, the light
// grazed them and they read dull and dark against the sky and the road.
inline constexpr float kLabelTilt = 35.f;

// The "+1" over a taken gem: it pops up over the car's roof at the spot the gem was taken,
// rises a little and is gone within a second and a half, long before the pick-up's three-second
// reset (a longer flight carried it up out of the road's picture into the sky).
inline constexpr float kGemLabelHeight = 1.1f;
inline constexpr float kGemLabelScale = 0.8f;
inline constexpr float kGemLabelRise = 0.6f;
inline constexpr float kGemLabelFadeDelay = 0.5f;
inline constexpr float kGemLabelFade = 0.8f;
inline constexpr Color kGemLabelColor{0.7f, 1.f, 0.92f, 1.f};

// The pad of a bonus zone and its trigger.
inline constexpr float kPadWidth = 1.2f;
inline constexpr float kPadLength = 4.f;
inline constexpr Vec3 kZoneTriggerSize{kPadWidth, 2.5f, kPadLength};

// The bonus number of a zone: the effect appears ten units above its spot, the number is
// hung below that just over the road, under the off-road warning that is up whenever a car
// takes a zone. Over its one second it fades while it rises a little and sweeps across the
// road, quickly enough that the number of the way out of a zone comes up clear of the one of
// the way in.
inline constexpr Vec3 kBonusTextOffset{0.f, -9.7f, 0.f};
inline constexpr float kBonusTextScale = 1.2f;
inline constexpr float kBonusTextRise = 1.2f;
inline constexpr float kBonusTextDrift = -8.f;
inline constexpr float kBonusTextFadeDelay = 0.45f;  // readable at full strength first
inline constexpr float kBonusTextFade = 0.55f;
inline constexpr float kBonusPlusX = -0.55f;
inline constexpr float kBonusNumberX = 0.35f;
inline constexpr Color kBonusColor{1.f, 0.9f, 0.35f, 1.f};

// The floating gem of a close pass: it appears over the road just ahead of the car, spins up
// and out of sight, and is gone after its flight.
inline constexpr Vec3 kFloatingGemStart{0.f, 3.f, 5.f};
inline constexpr float kFloatingGemScale = 0.6f;
inline constexpr float kFloatingGemRise = 4.f;
inline constexpr float kFloatingGemSpin = 540.f;
inline constexpr float kFloatingGemFade = 0.7f;
inline constexpr float kFloatingGemLife = 0.75f;

// Copies of the contact effects made with the run scene, so a contact in play builds nothing:
// more than can be in the air at once (a gem flies 0.75 s; a bonus pad shows two numbers a
// second).
inline constexpr int kPooledFloatingGems = 4;
inline constexpr int kPooledBonusEffects = 6;

}  // namespace pickup_settings
