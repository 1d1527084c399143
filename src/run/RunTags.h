#pragma once
// Tags the run's contacts are told apart by.
#include <string_view>

namespace run_tags {
inline constexpr std::string_view kPlayer = "Player";  // the player car's body
inline constexpr std::string_view kHurdle = "hurdle";  // a traffic car's hit trigger
inline constexpr std::string_view kPass = "hPass";     // a traffic car's two pass triggers
}  // namespace run_tags
