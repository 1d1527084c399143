#pragma once
// The advertising deployment settings: the app's identifier and key and its placement
// identifiers, read from ads.json in the data directory, each overridden by its environment
// variable, and checked against the forms the network hands out. The key is a secret: nothing
// here ever writes it to a log or into a problem text.
//
// ads.json:
//   { "appId": "...", "appKey": "...", "bannerId": "...", "interstitialId": "...", "rewardedId": "...",
//     "simulation": { "loadDelayMin": 1.5, "loadFailureChance": 0.1, ... } }
// Environment, after the product's prefix (EngineConfig::product.envPrefix): ADS_APP_ID,
//   ADS_APP_KEY, ADS_BANNER_ID, ADS_INTERSTITIAL_ID, ADS_REWARDED_ID.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AdIdentifiers {
    std::string appId;
    std::string appKey;
    std::string bannerId;  // optional: the game holds it but shows no banner
    std::string interstitialId;
    std::string rewardedId;
};

// How the desktop stand-in imitates the advertising network. Times are real seconds.
struct AdSimulation {
    float loadDelayMin = 1.5f;        // a load completes after a delay drawn from this range
    float loadDelayMax = 4.f;
    float loadFailureChance = 0.1f;   // a completed load fails with this chance ...
    float retryDelay = 10.f;          // ... and is tried again this long after
    float showFailureChance = 0.02f;  // a ready advert fails to show
    float playbackFailureChance = 0.01f;  // a shown video breaks off partway
    float interstitialSeconds = 5.f;  // until the close control shows
    float rewardedSeconds = 8.f;      // the video's length; the reward comes at its end
    float autoCloseSeconds = 30.f;    // an unattended advert closes by itself
};

struct AdConfig {
    AdIdentifiers ids;
    AdSimulation simulation;
    // What is wrong, naming the setting and never its value ("appKey is malformed"). Any
    // problem turns adverts off.
    std::vector<std::string> problems;
    bool nothingSet = false;  // no identifier was given anywhere
    std::string envPrefix;    // of the variables read, for the messages

    bool ok() const { return problems.empty(); }
};

// ads.json is read only when it is a regular file of at most this size; a few hundred bytes
// is all it needs.
inline constexpr std::size_t kMaxAdSettingsBytes = 1024 * 1024;

using EnvLookup = const char* (*)(const char* name);

namespace AdForms {
// One lower-case letter, then 13 lower-case hexadecimal digits.
bool IsAppId(std::string_view s);
// 33 lower-case hexadecimal digits.
bool IsAppKey(std::string_view s);
// Same form as the app identifier.
bool IsPlacementId(std::string_view s);
}  // namespace AdForms

// ads.json of `dataDir` (none when the directory is empty or holds no such file), then the
// environment through `env`, each variable named envPrefix + "ADS_...".
AdConfig ReadAdConfig(const std::string& dataDir, EnvLookup env, std::string_view envPrefix);

// The one line that says adverts are off and why (names settings, never values).
std::string AdsOffMessage(const AdConfig& config);

}  // namespace eng
