/*
 * Turns numbers into label text, either in a caller's buffer or as a new string. The Write
 * overloads do the formatting and Num runs them over a stack buffer, so both give the same text.
 * Grouped and Fixed0 build their strings separately. Nothing here keeps state between calls.
 */
#include "platform/text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/text/FloatText.h"

namespace eng::NumberText {
namespace {

char* Copy(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Adds no terminating zero: the returned end is the only mark of where the text stops.
template <class F> char* Shortest(char* out, F v) {
    if (std::isnan(v)) return Copy(out, "NaN");
    if (std::isinf(v)) return Copy(out, v > 0 ? "Infinity" : "-Infinity");
    F mag = std::fabs(v);
    // Plain digits for the sizes a label shows (10000, not 1e+04); exponents only at the ends.
    bool plain = mag == 0 || (mag >= F(1e-5) && mag < F(1e15));
    const std::string s = FloatText::Shortest(v, plain ? FloatText::Layout::Fixed : FloatText::Layout::Scientific);
    // The cut at kMaxChars keeps the copy inside the caller's buffer whatever length comes back.
    char* end = Copy(out, std::string_view(s).substr(0, kMaxChars));
    for (char* c = out; c != end; ++c)
        if (*c == 'e') *c = 'E';
    return end;
}

char* Whole(char* out, long long v) { return out + std::snprintf(out, kMaxChars, "%lld", v); }

template <class T> std::string AsString(T v) {
    char buf[kMaxChars];
    return std::string(buf, Write(buf, v));
}

}  // namespace

char* Write(char* out, int v) { return Whole(out, v); }
char* Write(char* out, long long v) { return Whole(out, v); }
char* Write(char* out, float v) { return Shortest(out, v); }
char* Write(char* out, double v) { return Shortest(out, v); }
char* Write(char* out, bool v) { return Copy(out, v ? "True" : "False"); }

std::string Num(int v) { return AsString(v); }
std::string Num(long long v) { return AsString(v); }
std::string Num(float v) { return AsString(v); }
std::string Num(double v) { return AsString(v); }
std::string Num(bool v) { return AsString(v); }

// Working on the printed digits avoids negating v, which would overflow for the lowest long long.
std::string Grouped(long long v) {
    std::string digits = std::to_string(v);
    std::size_t start = digits[0] == '-' ? 1 : 0;
    std::string out(digits, 0, start);
    std::size_t n = digits.size() - start;
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one at i = 1 (six
        // left) and at i = 4 (three left).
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
