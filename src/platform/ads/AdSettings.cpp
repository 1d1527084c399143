/*
 * Builds an AdConfig in two layers and gathers what is wrong as text instead of stopping at the
 * first fault. ReadFile fills identifiers and simulation values from ads.json; ReadAdConfig then
 * lays the environment over the identifiers and checks each result against its row in kIdSettings.
 * The present array runs parallel to that table and carries what the file held into the second
 * step. AdsOffMessage turns the collected problems into one line.
 */
#include "platform/ads/AdSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/text/TextFile.h"

namespace eng {

namespace {

// Written out because std::isxdigit would also accept upper-case digits.
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// True for an empty text, so the forms below test the length as well.
bool AllLowerHex(std::string_view s) { return std::all_of(s.begin(), s.end(), IsLowerHex); }

struct IdSetting {
    const char* key;  // in ads.json, and the name problems use
    const char* env;  // after the product's prefix
    std::string AdIdentifiers::*field;
    bool (*valid)(std::string_view);
    bool required;
};

// The row index is shared with the present arrays, which take their size from this table. An
// optional setting may be absent, but a malformed value is still a problem.
const IdSetting kIdSettings[] = {
    {"appId", "ADS_APP_ID", &AdIdentifiers::appId, &AdForms::IsAppId, true},
    {"appKey", "ADS_APP_KEY", &AdIdentifiers::appKey, &AdForms::IsAppKey, true},
    {"bannerId", "ADS_BANNER_ID", &AdIdentifiers::bannerId, &AdForms::IsPlacementId, false},
    {"interstitialId", "ADS_INTERSTITIAL_ID", &AdIdentifiers::interstitialId, &AdForms::IsPlacementId, true},
    {"rewardedId", "ADS_REWARDED_ID", &AdIdentifiers::rewardedId, &AdForms::IsPlacementId, true},
};

struct SimSetting {
    const char* key;
    float AdSimulation::*field;
    float max;  // chances are at most 1; times any number of seconds a float holds
};

// 1e300 passes a test against infinity as a double, and becomes an endless float.
constexpr float kAnyTime = std::numeric_limits<float>::max();

const SimSetting kSimSettings[] = {
    {"loadDelayMin", &AdSimulation::loadDelayMin, kAnyTime},
    {"loadDelayMax", &AdSimulation::loadDelayMax, kAnyTime},
    {"loadFailureChance", &AdSimulation::loadFailureChance, 1.f},
    {"retryDelay", &AdSimulation::retryDelay, kAnyTime},
    {"showFailureChance", &AdSimulation::showFailureChance, 1.f},
    {"playbackFailureChance", &AdSimulation::playbackFailureChance, 1.f},
    {"interstitialSeconds", &AdSimulation::interstitialSeconds, kAnyTime},
    {"rewardedSeconds", &AdSimulation::rewardedSeconds, kAnyTime},
    {"autoCloseSeconds", &AdSimulation::autoCloseSeconds, kAnyTime},
};

void ReadSimulation(const nlohmann::json& sim, AdConfig& config) {
    if (!sim.is_object()) {
        config.problems.push_back("simulation is not an object");
        return;
    }
    for (const SimSetting& s : kSimSettings) {
        auto it = sim.find(s.key);
        if (it == sim.end()) continue;
        // The negated comparison also refuses NaN. The upper bound is tested as a double, before
        // the narrowing to float: a loadFailureChance of 1.5 exceeds 1, is reported, and the
        // default stays.
        if (!it->is_number() || !(it->get<double>() >= 0.0) || it->get<double>() > s.max) {
            config.problems.push_back(std::string("simulation.") + s.key + " is out of range");
            continue;
        }
        config.simulation.*s.field = it->get<float>();
    }
    // Keeps the range from being reversed: a file that sets only loadDelayMin to 6 meets the
    // default maximum of 4, which is raised to 6, so the delay is exactly 6 seconds.
    if (config.simulation.loadDelayMax < config.simulation.loadDelayMin)
        config.simulation.loadDelayMax = config.simulation.loadDelayMin;
}

// Reads ads.json into `config`; present[i] tells which identifiers it held.
void ReadFile(const std::string& dataDir, AdConfig& config, bool (&present)[std::size(kIdSettings)]) {
    if (dataDir.empty()) return;
    std::filesystem::path path = std::filesystem::path(dataDir) / "ads.json";
    std::error_code ec;
    // No file is not a problem, because the environment can supply every identifier. The
    // error_code form answers false on an error instead of throwing.
    if (!std::filesystem::exists(path, ec)) return;
    std::string text, why;
    // A file that exists but cannot be read stays a problem even if the environment then supplies
    // every identifier.
    if (!ReadRegularFile(path.string(), kMaxAdSettingsBytes, text, why)) {
        config.problems.push_back(path.string() + " cannot be read: " + why);
        return;
    }
    // The parser's own message quotes the text around the fault, which may be the key: only
    // the position is reported.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, the parser returns a discarded value for a syntax error. A valid
    // document with an array or a bare number at the top is refused too.
    if (doc.is_discarded() || !doc.is_object()) {
        config.problems.push_back("ads.json is not a JSON object");
        return;
    }
    for (std::size_t i = 0; i < std::size(kIdSettings); ++i) {
        const IdSetting& s = kIdSettings[i];
        auto it = doc.find(s.key);
        // A null counts as absent, while an empty text counts as present and is later reported as
        // missing if the setting is required.
        if (it == doc.end() || it->is_null()) continue;
        present[i] = true;
        if (it->is_string()) config.ids.*s.field = it->get<std::string>();
        else config.ids.*s.field = std::string(1, '\x01');  // not a text: fails its form below
    }
    if (auto it = doc.find("simulation"); it != doc.end()) ReadSimulation(*it, config);
}

}  // namespace

bool AdForms::IsAppId(std::string_view s) {
    // The length test comes first, so s[0] is never read from an empty text. The first letter may
    // lie beyond f: "z0123456789abc" passes.
    return s.size() == 14 && s[0] >= 'a' && s[0] <= 'z' && AllLowerHex(s.substr(1));
}

bool AdForms::IsAppKey(std::string_view s) { return s.size() == 33 && AllLowerHex(s); }

bool AdForms::IsPlacementId(std::string_view s) { return IsAppId(s); }

AdConfig ReadAdConfig(const std::string& dataDir, EnvLookup env, std::string_view envPrefix) {
    AdConfig config;
    config.envPrefix = std::string(envPrefix);
    std::string name;
    bool present[std::size(kIdSettings)] = {};
    ReadFile(dataDir, config, present);
    bool anySet = false;
    for (std::size_t i = 0; i < std::size(kIdSettings); ++i) {
        const IdSetting& s = kIdSettings[i];
        if (env) {
            // No separator is added, so the prefix must bring its own: "X_" gives "X_ADS_APP_ID".
            name = config.envPrefix + s.env;
            // An empty variable counts as unset and leaves the file's value in place. The text is
            // copied at once, so the lookup's pointer need not stay valid.
            if (const char* v = env(name.c_str()); v && *v) {
                config.ids.*s.field = v;
                present[i] = true;
            }
        }
        anySet = anySet || present[i];
        // Checked only after the override, so a malformed value in the file does no harm when the
        // environment supplies a good one.
        const std::string& value = config.ids.*s.field;
        if (!present[i] || value.empty()) {
            if (s.required) config.problems.push_back(std::string(s.key) + " is missing");
        } else if (!s.valid(value)) {
            config.problems.push_back(std::string(s.key) + " is malformed");
        }
    }
    config.nothingSet = !anySet;
    return config;
}

std::string AdsOffMessage(const AdConfig& config) {
    // Four is the number of required identifiers. With nothing set, they give four "is missing"
    // problems and the short message; an unreadable ads.json adds a fifth, so the full list is
    // written instead.
    if (config.nothingSet && config.problems.size() <= 4 &&
        std::all_of(config.problems.begin(), config.problems.end(),
                    [](const std::string& p) { return p.ends_with(" is missing"); }))
        return "Adverts are off: no advertising identifiers are set (ads.json in the data directory, or the " +
               config.envPrefix + "ADS_* environment variables)";
    std::string line = "Adverts are off: ";
    // Two problems read "appKey is malformed, rewardedId is missing".
    for (std::size_t i = 0; i < config.problems.size(); ++i) {
        if (i) line += ", ";
        line += config.problems[i];
    }
    line += " (settings: ads.json in the data directory, or the " + config.envPrefix + "ADS_* environment variables)";
    return line;
}

}  // namespace eng
