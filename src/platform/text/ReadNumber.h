#pragma once
// All of a text as a number of type T, whole or floating point, as std::from_chars reads it:
// nothing before or after the number, no '+', no spaces. False (and `out` untouched) otherwise.
#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/text/FloatText.h"

namespace eng {

template <class T> bool ReadNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatText::Read(text, out);
    } else {
        T v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
        out = v;
        return true;
    }
}

}  // namespace eng
