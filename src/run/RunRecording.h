#pragma once
// One run as it can be watched again: where the random source stood as its scene was built,
// what of the player's state it started from, the score it reached and its input frame by
// frame. A run is fully decided by these, so playing the input back from the same start gives
// the same road, traffic, counters and score.
//
// Kept as text (base64url, no padding) in the preferences store beside the save record, and
// sent in a link: FromText treats it as outside input and checks every field before anything
// of it is used.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputRecording.h"
#include "platform/random/Random.h"
#include "profile/PowerUps.h"

// What a run read of the player's state.
struct RunStart {
    int sceneIndex = 0;
    int trackLevel = 1;   // the level the road and traffic were built for
    int playerLevel = 1;  // the level the run plays (the win message names it)
    int missionGems = 0;
    int missionOvertakes = 0;
    float missionArmour = 0.f;
    int catID = 0;
    int carID = 0;
    bool isTiltControl = false;
    std::array<int, kPowerUpCount> powerUps{};  // counts, in the power-up table's order
    int loadingID = 0;

    bool operator==(const RunStart&) const = default;
};

struct RunRecording {
    static constexpr int kVersion = 1;
    // A run of many minutes held by tilt still fits; a longer text is refused unread.
    static constexpr std::size_t kMaxTextBytes = 256 * 1024;
    // Ranges a start must lie in: what the game itself can reach, with room to spare.
    static constexpr int kMaxLevel = 1'000'000;
    static constexpr int kMaxCount = 100'000'000;

    eng::Random::State random;
    RunStart start;
    int score = 0;
    eng::InputRecording input;

    bool operator==(const RunRecording&) const = default;

    std::vector<std::uint8_t> Bytes() const;
    static std::optional<RunRecording> FromBytes(const std::vector<std::uint8_t>& bytes, std::string& why);
    std::string Text() const;
    static std::optional<RunRecording> FromText(std::string_view text, std::string& why);
};

// base64url without padding: the alphabet a link's query carries as it is.
namespace url_text {
std::string Encode(const std::vector<std::uint8_t>& bytes);
bool Decode(std::string_view text, std::vector<std::uint8_t>& out);
}  // namespace url_text
