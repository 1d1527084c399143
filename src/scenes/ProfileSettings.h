#pragma once
// What the profile object holds as the scene editor set it: the values a new player starts
// with (until a save record exists) and the sound manager's channels. Every scene that may be
// opened first carries a profile built from these; the first one that starts becomes live.
#include <string_view>

namespace scenes::profile_settings {

// A first run: level 1 with a short, reachable mission (10 gems and 3 close passes), a full
// tank, gems to spend, and both date stamps far enough back that the daily bonus and the first
// advert reward are ready on the first visit to the garage.
inline constexpr int kPlayerLevel = 1;
inline constexpr int kMissionGems = 10;
inline constexpr int kMissionOvertakes = 3;
inline constexpr float kMissionArmour = 0.25f;  // four hits end a run, as for the first car
inline constexpr int kLoadingID = 0;
inline constexpr int kQualityLevel = 1;
inline constexpr float kMasterVolume = 1.f;
inline constexpr bool kVibration = true;
inline constexpr bool kTiltControl = false;  // on-screen buttons until the player picks tilt
inline constexpr int kEachPowerUp = 0;  // a new player owns none of any
inline constexpr int kGems = 100;
inline constexpr int kFuel = 11;
inline constexpr int kCategory = 0;
inline constexpr int kCar = 0;
inline constexpr float kTotalArmour = 1.f;
inline constexpr std::string_view kLastPlayTimeDate = "1/1/2024 12:00:00 AM";
inline constexpr std::string_view kRewardAdTimeDate = "1/1/2024 12:00:00 AM";

// Sound manager channels: music loops, effects do not.
inline constexpr bool kMusicLoops = true;

}  // namespace scenes::profile_settings
