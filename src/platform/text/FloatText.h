#pragma once
// Floating-point numbers to and from text exactly as std::to_chars and std::from_chars do it.
// The standard library's own conversions are used where it has them; older libraries (the web
// toolchain's) lack the floating-point ones, and there printf and strtod stand in.
#include <string>
#include <string_view>

namespace eng::FloatText {

enum class Layout { Fixed, Scientific };

// The shortest decimal text that reads back as exactly the same number, in plain digits or with
// an exponent as to_chars lays it out ("0.1", "1e+20", "-0"). Without to_chars: the fewest
// significant digits whose correctly rounded printf text reads back exactly.
std::string Shortest(double v, Layout layout);
std::string Shortest(float v, Layout layout);

// All of `text` as a number, as from_chars reads it in its general format: an optional '-',
// digits with an optional point and an optional exponent, or inf, infinity or nan; nothing
// before or after. False (and `out` untouched) otherwise, or when the number is out of range.
bool Read(std::string_view text, double& out);
bool Read(std::string_view text, float& out);

// The stand-in routes themselves, on every library, so that they can be checked against it.
std::string ShortestByPrintf(double v, Layout layout);
std::string ShortestByPrintf(float v, Layout layout);
bool ReadByStrtod(std::string_view text, double& out);
bool ReadByStrtod(std::string_view text, float& out);

}  // namespace eng::FloatText
