#pragma once
// What the run scenes hold as the scene editor set it: every value the run controller, the
// player car and their controls take from the scene, named here and nowhere else. The road,
// the traffic, the car's steering limits and the brake's speed cut live with the track
// (TrackSettings.h); the layout of the panels lives with their builder (RunPanels.cpp).
#include <array>
#include <string>
#include <string_view>

#include "boot/SceneIndex.h"
#include "profile/FuelRule.h"
#include "platform/core/Math.h"
#include "run/EngineSound.h"
#include "scenes/TrackSettings.h"
#include "scenes/TrackTemplates.h"

namespace scenes::run_settings {

// What tells the run scenes of the build list apart, one row each from scene_index::kFirstRun.
// The first two tracks open on the mission target for 2.8 s; the third goes straight into the
// game, as the run was designed. Road 0 is the road of a first run; road 1 is dealt in half of
// the later runs.
//
// The difficulty curve. Each track is a little faster than the one before, and every level won
// adds to the pace up to a top speed: traffic then comes up more often (the spacing the level
// already takes off the traffic chain counts for more at speed), there is less time to read a
// gap, and the later tracks deal more of the wide, long vehicles that shut a lane for longer.
// `traffic` holds how many places each traffic kind (content::kTraffic's order) takes in the
// chain the generator draws from; the count of places is also the chain's length less one.
struct RunSceneRow {
    bool opensWithTargetPanel;
    RoadId road0;
    RoadId road1;
    float moveSpeed;      // units/s at level 1
    float speedPerLevel;  // added for every level past 1
    std::array<int, content::kTrafficKinds> traffic;  // Saloon Hatchback Van Truck Bus Taxi Pickup
};
// No level drives faster than this: past it the autopilot's view of a gap closes before it can
// steer round, and a person's does earlier still.
inline constexpr float kTopMoveSpeed = 40.f;
inline constexpr std::array<RunSceneRow, scene_index::kRunScenes> kRunScenes = {{
    {true, RoadId::Highway, RoadId::Desert, track_settings::moveSpeed, 0.45f, {1, 1, 1, 1, 1, 1, 1}},
    {true, RoadId::Forest, RoadId::Desert, track_settings::moveSpeed + 1.5f, 0.45f, {1, 1, 1, 2, 1, 1, 1}},
    {false, RoadId::City, RoadId::Highway, track_settings::moveSpeed + 3.f, 0.45f, {1, 1, 2, 2, 2, 1, 1}},
}};
// The row of a run scene; an index outside the run scenes (a test's own scene) reads the first.
inline constexpr const RunSceneRow& RunScene(int sceneIndex) {
    return scene_index::IsRunScene(sceneIndex) ? kRunScenes[static_cast<std::size_t>(sceneIndex - scene_index::kFirstRun)]
                                               : kRunScenes[0];
}
// The road's speed on a track at a player level (a level below 1 drives as level 1).
inline constexpr float TrackSpeed(const RunSceneRow& row, int playerLevel) {
    const int past = playerLevel > 1 ? playerLevel - 1 : 0;
    const float speed = row.moveSpeed + row.speedPerLevel * static_cast<float>(past);
    return speed < kTopMoveSpeed ? speed : kTopMoveSpeed;
}

// Curved world: the amounts the bends start from (both shrink first), and where ahead of the
// camera the bend begins.
inline constexpr float kStartHorizontalShift = 0.f;
inline constexpr float kStartVerticalShift = -0.2f;
inline constexpr float kBendStart = 10.f;

// Run counters at the start of every run.
// The bar of a watched run sits over the run's own canvas, fader and results cards included.
inline constexpr int kWatchBarSortingOrder = 20;
inline constexpr int kStartGems = 0;
inline constexpr int kStartOvertakes = 0;
inline constexpr int kStartBonusGems = 0;

// Tilt chosen, the motion sensor silent this long (real seconds from the run's start): the
// steering buttons stand in, and this line in the notice band says why.
inline constexpr float kTiltSilenceSeconds = 2.f;
inline constexpr const char* kTiltStandInNotice = "No tilt sensor heard: steer with the buttons";

// Steering values the buttons ask for: positive steers right.
inline constexpr int kSteerRight = 1;
inline constexpr int kSteerLeft = -1;
inline constexpr int kSteerRelease = 0;

// Feedback of hits and close passes.
inline constexpr float kHitShake = 0.35f;
inline constexpr float kHitShakeSeconds = 0.35f;
inline constexpr float kPassPunch = 0.12f;
inline constexpr float kPassPunchSeconds = 0.25f;

// Tyre smoke: a faint haze the road shows through.
// Its puffs fade at their rims and along the trail, so the tint is stronger than the haze it makes.
inline constexpr eng::Color kTyreSmokeColor{1.f, 1.f, 1.f, 0.5f};

// The soft shadow under every car: how dark its core is, how far it spreads past the body's
// footprint, and its height over the road (above the lane marks, below any tyre).
inline constexpr eng::Color kCarShadowColor{0.f, 0.f, 0.f, 0.5f};
inline constexpr float kCarShadowSpread = 1.15f;
inline constexpr float kCarShadowHeight = 0.03f;

// The call-out of a close pass: it springs in beside the car, holds and fades, all within a
// little under a second, so a quick run of passes pops it again and again.
inline constexpr const char* kClosePassText = "CLOSE PASS";
inline constexpr float kClosePassSeconds = 0.8f;
inline constexpr float kClosePassPopSeconds = 0.12f;
inline constexpr float kClosePassPopScale = 1.5f;
inline constexpr float kClosePassFadeSeconds = 0.3f;

// The chain of close passes: "×2", "×3" ... pops beside the car, under the pass call-out, at
// every quality.
inline constexpr float kChainSeconds = 1.1f;
inline constexpr float kChainPopSeconds = 0.14f;
inline constexpr float kChainPopScale = 1.7f;
inline constexpr float kChainFadeSeconds = 0.35f;

// The score: a point a metre, a pass worth its place in the chain times the pass points, and
// every gem the same. The road's 28 units a second read 141 km/h on the speedometer.
inline constexpr float kChainWindowSeconds = 2.5f;
inline constexpr int kPassPoints = 50;
inline constexpr int kGemPoints = 25;
inline constexpr float kMetresPerUnit = 1.4f;

// Speed you can see: the field of view opens at speed and closes under the brake, eased; the
// streaks at the screen's edges show from 70 % of the normal speed, at quality 1 and 2.
inline constexpr float kFovWidenDegrees = 5.f;
inline constexpr float kFovBrakeDegrees = 3.f;
inline constexpr float kFovMaxShare = 1.2f;
inline constexpr float kFovEaseSeconds = 0.45f;
inline constexpr int kSpeedLines = 12;
inline constexpr float kSpeedLineInner = 430.f;   // canvas units in from the edge
inline constexpr float kSpeedLineOuter = 60.f;    // past the edge
inline constexpr float kSpeedLineCycles = 1.3f;   // a second, at the normal speed
inline constexpr float kSpeedLineAlpha = 0.5f;
inline constexpr float kSpeedLineFromShare = 0.7f;
inline constexpr int kSpeedLineMinQuality = 1;

// The mission card holds above the road, then shrinks into the mission bar as the target
// panel's 2.8 s run out.
inline constexpr float kMissionCardHoldSeconds = 2.25f;
inline constexpr float kMissionCardShrinkSeconds = 0.55f;

// What RETRY on the RUN OVER panel says when the tank is too low.
inline const std::string kRetryFuelMessage = fuel_rule::NeedsText() + "\nFill up in the garage's shop.";

// Camera rigs, in the order the camera button cycles them; rig 0 is live at start. The high
// rig (index 2) looks down past the wind effect, which is hidden while it is live.
struct CameraRig {
    std::string_view name;
    eng::Vec3 position;     // relative to the player car
    eng::Vec3 euler;        // degrees; positive x looks down
    float fieldOfView;
};
inline constexpr std::array<CameraRig, 3> kCameras = {{
    {"ChaseCam", {0.f, 3.1f, -7.2f}, {12.f, 0.f, 0.f}, 60.f},
    {"BumperCam", {0.f, 0.95f, 2.3f}, {3.f, 0.f, 0.f}, 70.f},
    {"HighCam", {0.f, 11.f, -12.f}, {34.f, 0.f, 0.f}, 55.f},
}};

// The wind: speed streaks that rush past the car.
inline constexpr int kWindStreaks = 14;
inline constexpr float kWindSpeed = 70.f;
inline constexpr float kWindLength = 60.f;   // streaks wrap over this stretch of road
inline constexpr float kWindHalfWidth = 9.f;
inline constexpr float kWindHeight = 4.f;

// The engine note. At the road's normal speed it plays at its recorded pitch (a 100 Hz firing
// note); the brake (28 -> 18 units/s) takes it down by a third, the turtle and the parachute
// (half speed) by nearly half. A faster road revs it up to 1.4 times. The return from the brake
// overshoots by about 7 % before it settles, the flare of a foot back on the throttle.
inline constexpr EngineTone kEngineTone{
    .fullSpeed = track_settings::moveSpeed,
    .idlePitch = 0.3f,
    .curve = 1.5f,
    .maxPitch = 1.4f,
    .idleLevel = 0.5f,
    .loadLevel = 0.2f,
    .stiffness = 60.f,
    .damping = 10.f,
    .raspLevel = 0.8f,
    .raspSeconds = 0.12f,
};

}  // namespace scenes::run_settings
