#pragma once
// What the garage scene (scene_index::kGarage) holds as the scene editor set it: every value the garage
// controller and the turntable take from the scene, named here and nowhere else. The layout of
// the panels lives with their builder (GaragePanels.cpp).
#include <array>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace scenes::garage_settings {

// The privacy popup's two links.
inline constexpr std::string_view kPrivacyURL = "https://overtake-game.example/privacy";
inline constexpr std::string_view kTermsURL = "https://overtake-game.example/terms";

// One of these greets a player who presses back.
inline constexpr std::array<std::string_view, 4> kQuitMessages = {
    "Leaving already?\nYour tank is still warm.",
    "The highway will miss you.\nOne more run?",
    "Your cars are waiting\nin the garage.",
    "Come back tomorrow\nfor your daily bonus!",
};

// The turntable: it turns while a finger drags, and its base keeps spinning on its own.
inline constexpr float kTurnSpeed = 90.f;   // degrees per second while a finger moves
inline constexpr float kBaseSpeed = 12.f;   // degrees per second
inline constexpr float kSpeedRotation = 0.f;
inline constexpr eng::Vec3 kTurntablePosition{0.f, 0.f, 0.f};
inline constexpr eng::Vec3 kTurntableEuler{0.f, 150.f, 0.f};  // the car's front quarter faces the camera
// The base is a disc around its own forward axis, laid flat so that axis points up.
inline constexpr eng::Vec3 kBasePosition{0.f, -0.02f, 0.f};
inline constexpr eng::Vec3 kBaseEuler{-90.f, 0.f, 0.f};

// The garage camera looks down at the turntable from the front; the car sits a little above
// the screen's centre, clear of the car buttons along the bottom.
inline constexpr eng::Vec3 kCameraPosition{0.f, 2.4f, -7.6f};
inline constexpr eng::Vec3 kCameraEuler{11.f, 0.f, 0.f};
inline constexpr float kCameraFieldOfView = 42.f;

// Tabs of the catalogue, by category number; 4 is the test drive.
inline constexpr int kTestDriveCategory = 4;
inline constexpr std::array<std::string_view, 5> kCategoryTabs = {"Classic", "Muscle", "Retro", "Sports", "Test Drive"};

// Advert place names of the rewarded-advert buttons.
inline constexpr std::string_view kAdvertFuel = "fuel10";
inline constexpr std::string_view kAdvertGems = "gem100";

// A showroom: soft light, no fog to speak of.
inline const eng::SkyMaterial kShowroomSky = [] {
    eng::SkyMaterial s;
    s.name = "GarageShowroom";
    s.zenith = {0.08f, 0.1f, 0.16f, 1.f};
    s.horizon = {0.28f, 0.32f, 0.42f, 1.f};
    s.ground = {0.12f, 0.12f, 0.14f, 1.f};
    s.fog = s.horizon;
    s.fogStart = 200.f;
    s.fogEnd = 800.f;
    s.sunDirection = {-0.35f, -1.f, 0.55f};
    s.ambient = {0.55f, 0.55f, 0.6f, 1.f};
    return s;
}();

}  // namespace scenes::garage_settings
