#pragma once
// What the boot, loading and age-consent scenes hold as the scene editor set them: texts,
// colours, the age slider and the layout, named here and nowhere else. Layout is in canvas
// units (1920 x 1080). The advertising identifiers are not here: they are deployment settings
// that the boot scene reads from the advertising SDK's settings when it is built.
#include <array>
#include <string_view>

#include "platform/core/Math.h"

namespace scenes::boot_settings {

// Splash.
inline constexpr std::string_view kTitle = "OVERTAKE";
inline constexpr std::string_view kTagline = "Endless highway";
inline constexpr float kTitleSize = 150.f;
inline constexpr float kTaglineSize = 48.f;
inline constexpr eng::Color kTitleColour{1.f, 0.72f, 0.1f, 1.f};
inline constexpr eng::Color kSplashShade{0.02f, 0.03f, 0.07f, 0.55f};

// Privacy gate: the age slider runs over whole years. It rests below the age of consent, so a
// player who taps accept without setting an age is treated as a child, never the other way.
inline constexpr float kAgeMin = 1.f;
inline constexpr float kAgeMax = 99.f;
inline constexpr float kAgeStart = 13.f;
inline constexpr bool kAgeWholeNumbers = true;
inline constexpr std::string_view kPrivacyHeading = "Privacy";
inline constexpr std::string_view kPrivacyBody =
    "Overtake stores your progress and settings on this device and shows adverts.\n"
    "Please tell us your age and accept to continue.";
inline constexpr std::string_view kAgePrompt = "Your age";
inline constexpr std::string_view kAcceptLabel = "ACCEPT";
inline constexpr eng::Color kPanelColour{0.1f, 0.13f, 0.22f, 0.94f};
inline constexpr eng::Color kAcceptColour{0.25f, 0.85f, 0.4f, 1.f};
inline constexpr eng::Color kTextColour = eng::Color::White();
inline constexpr eng::Vec2 kPrivacyPanelSize{1100.f, 620.f};
inline constexpr eng::Vec2 kPrivacyPanelPosition{0.f, -140.f};
inline constexpr eng::Vec2 kPrivacyPanelCompactSize{1100.f, 520.f};

// The no-connection panel, over every scene.
inline constexpr std::string_view kNoInternetText = "No internet connection";
inline constexpr std::string_view kNoInternetHint = "Check your connection. The game goes on without it.";
inline constexpr eng::Color kNoInternetColour{0.75f, 0.16f, 0.16f, 0.95f};
inline constexpr eng::Vec2 kNoInternetSize{1000.f, 150.f};
inline constexpr int kNoInternetSortingOrder = 90;

// The notice band's rows for the engine's notice queue (storage, a new version, tilt), drawn
// over everything but the advert overlay.
inline constexpr int kNoticeRows = 3;
inline constexpr eng::Vec2 kNoticeRowSize{1100.f, 100.f};
inline constexpr float kNoticeTextSize = 34.f;
inline constexpr eng::Color kNoticeColour{0.02f, 0.03f, 0.06f, 0.94f};
inline constexpr int kNoticeSortingOrder = 95;

// What became of the player's saves, posted to the notice band. "<name>" is the file the
// damaged save was kept as.
inline constexpr std::string_view kSaveFailedDiskFull = "Progress could not be saved: the disk is full";
inline constexpr std::string_view kSaveFailedInUse =
    "Progress could not be saved: the save is in use by another copy of the game";
inline constexpr std::string_view kSaveFailedNotWritable = "Progress could not be saved: the save cannot be written";
inline constexpr std::string_view kSaveFailed = "Progress could not be saved";
inline constexpr std::string_view kSaveReplaced =
    "Your saved game could not be read. It was kept as <name>, and a new game started.";
inline constexpr std::string_view kSaveCarriedOver =
    "Your saved game was damaged. It was kept as <name>, and your progress moved to a new save.";
inline constexpr std::string_view kAlreadyRunning = "Overtake is already running";
inline constexpr float kStoreNoticeSeconds = 8.f;

// A new build of the web page, offered in the band where taking it costs the player nothing
// (a boot screen, the garage); a tap takes it.
inline constexpr std::string_view kUpdateNoticeId = "update";
inline constexpr std::string_view kUpdateNoticeText = "New version — tap to update";

// The "no advert" notice of the ads manager, shown for 2 s by NoAdActive.
inline constexpr std::string_view kNoAdText = "No advert available right now. Try again later.";
inline constexpr eng::Color kNoAdColour{0.1f, 0.13f, 0.22f, 0.94f};
inline constexpr eng::Vec2 kNoAdSize{1100.f, 140.f};
inline constexpr int kNoAdSortingOrder = 80;

// Loading scene: the three fill colours and the bar.
inline constexpr std::array<eng::Color, 3> kLoadingColours = {{
    {1.f, 0.72f, 0.1f, 1.f},    // amber
    {0.2f, 0.8f, 0.95f, 1.f},   // cyan
    {0.95f, 0.3f, 0.45f, 1.f},  // rose
}};
inline constexpr eng::Color kBarBackColour{0.f, 0.f, 0.f, 0.55f};
inline constexpr eng::Vec2 kBarSize{1400.f, 36.f};
inline constexpr float kBarBottom = 140.f;
inline constexpr float kPercentSize = 44.f;
inline constexpr std::string_view kLoadingLabel = "LOADING";
inline constexpr float kLoadingLabelSize = 56.f;

// Age-consent dialogs (a template no scene of the list places: see AgeConsentGate.h).
inline constexpr std::string_view kConsentHeading = "Are you old enough to play?";
inline constexpr std::string_view kConsentBody = "This game shows adverts. You must be 13 or older to continue.";
inline constexpr std::string_view kConsentYes = "I AM 13 OR OLDER";
inline constexpr std::string_view kConsentNo = "NO";
inline constexpr std::string_view kQuitHeading = "Quit the game?";
inline constexpr std::string_view kQuitYes = "QUIT";
inline constexpr std::string_view kQuitNo = "BACK";
inline constexpr float kQuitSlideSeconds = 0.3f;
inline constexpr float kQuitOutY = -1200.f;  // below the screen while out

}  // namespace scenes::boot_settings
