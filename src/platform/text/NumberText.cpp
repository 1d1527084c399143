#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng::NumberText {
namespace {

template <class F> std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    F mag = std::fabs(v);
    // Plain digits for the sizes a label shows (10000, not 1e+04); exponents only at the ends.
    auto fmt = (mag == 0 || (mag >= F(1e-5) && mag < F(1e15))) ? std::chars_format::fixed : std::chars_format::scientific;
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt);
    if (ec != std::errc()) return "NaN";
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

}  // namespace

std::string Num(int v) { return std::to_string(v); }
std::string Num(long long v) { return std::to_string(v); }
std::string Num(float v) { return Shortest(v); }
std::string Num(double v) { return Shortest(v); }
std::string Num(bool v) { return v ? "True" : "False"; }

std::string Grouped(long long v) {
    std::string digits = std::to_string(v);
    std::size_t start = digits[0] == '-' ? 1 : 0;
    std::string out(digits, 0, start);
    std::size_t n = digits.size() - start;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[start + i];
    }
    return out;
}

std::string Fixed0(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    double r = std::round(static_cast<double>(v));  // halves away from zero
    if (r == 0.0) return "0";                         // never "-0" on a label
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace eng::NumberText
