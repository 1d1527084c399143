#pragma once
// Tuning of the road, the traffic and the player car's steering, in one place. Lengths are in
// world units (about a metre each), speeds in units per second.
#include "platform/core/Math.h"

namespace track_settings {

// The conveyor. At 28 units/s the road streams past at roughly 100 km/h; traffic closes in at
// 28..32 units/s, which leaves about two seconds between cars at level 1 and two thirds of a
// second at level 40.
inline constexpr float moveSpeed = 28.f;
// Braking takes this much off the conveyor speed while the brake is held.
inline constexpr float skidLimit = 10.f;
// The traffic is built just after the road, within the first second of the run; its first car
// stands 90 units ahead (see hurdlesParentPosition), about three seconds away, so the run opens
// with a short breather and the scene allocates nothing more once that second is over.
inline constexpr eng::Vec2 hurdleWait{0.5f, 0.9f};
// A traffic car is dealt back to the far end once it is this far behind the car (its tail is
// then behind the camera, even for the longest bus).
inline constexpr float hurdleDestroy_Offset = 26.f;

// The player car may slide 8 units either way; the asphalt (the road band) ends 2 units inside
// that, so the last 2 units on each side are the shoulder that starts the off-road timer.
inline constexpr eng::Vec2 horizontalClamp{8.f, -8.f};
// Tilt: sideways speed per g of sideways tilt (a 0.3 g tilt slides at 6 units/s).
inline constexpr float accSpeed = 20.f;
// Largest body yaw in degrees either way (the pose stops at the first whole degree past it).
inline constexpr float angleClamp = 12.5f;
inline constexpr bool isLightOn = false;

// Road patches: each patch is this long, and the chain holds patchCount + 1 of them, which
// reaches past the fog at the horizon.
inline constexpr float patchLength = 60.f;
inline constexpr int patchCount = 7;
// A patch (centred on its origin) is recycled once its centre is this far behind the car:
// its near end is then 20 units behind, behind every camera.
inline constexpr float patchDestroy_Offset = 50.f;

// Where the chains start. The first traffic car stands well ahead of the player car, so none
// starts on top of it; the road starts under the car.
inline constexpr eng::Vec3 patchesParentPosition{0.f, 0.f, 0.f};
inline constexpr eng::Vec3 hurdlesParentPosition{0.f, 0.f, 90.f};

// Road cross-section (x): asphalt to +-roadHalfWidth (the road band), shoulders out to
// +-shoulderHalfWidth, then open ground. Three lanes of 4 units.
inline constexpr float roadHalfWidth = horizontalClamp.x - 2.f;
inline constexpr float shoulderHalfWidth = horizontalClamp.x + 1.5f;
inline constexpr float laneWidth = 4.f;

// Skid trails behind the rear wheels.
inline constexpr int trailResolution = 12;
inline constexpr float trailHalfTrack = 0.78f;
inline constexpr float trailSpacing = -0.45f;  // negative: along the car's back (-z)
inline constexpr float trailLagTime = 0.06f;
inline constexpr float trailWidth = 0.22f;
// Height and distance behind the car's centre of the trail heads (the rear axle).
inline constexpr float trailHeight = 0.03f;
inline constexpr float trailRearZ = -1.35f;

// The player car's body volume for contacts.
inline constexpr eng::Vec3 playerColliderSize{1.9f, 1.4f, 4.3f};
inline constexpr eng::Vec3 playerColliderCenter{0.f, 0.7f, 0.f};

}  // namespace track_settings
