#include "platform/text/NumberText.h"

#include <cmath>
#include <cstdio>

#include "platform/text/FloatText.h"

namespace eng::NumberText {
namespace {

template <class F> std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    F mag = std::fabs(v);
    // Plain digits for the sizes a label shows (10000, not 1e+04); exponents only at the ends.
    bool plain = mag == 0 || (mag >= F(1e-5) && mag < F(1e15));
    std::string s = FloatText::Shortest(v, plain ? FloatText::Layout::Fixed : FloatText::Layout::Scientific);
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
    char buf[400];  // a whole double prints exactly
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

}  // namespace eng::NumberText
