#include "platform/text/FloatText.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace eng::FloatText {
namespace {

// A decimal d1.d2d3... × 10^exponent with no trailing zeros in `digits`.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class F> F ReadBack(const char* text);
template <> double ReadBack<double>(const char* text) { return std::strtod(text, nullptr); }
template <> float ReadBack<float>(const char* text) { return std::strtof(text, nullptr); }

// The general format of from_chars, over the whole text.
bool NumberGrammar(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        std::string word;
        for (char c : s.substr(i)) word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return word == "inf" || word == "infinity" || word == "nan";
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

template <class F> bool ByStrtod(std::string_view text, F& out) {
    if (!NumberGrammar(text)) return false;
    std::string copy(text);
    errno = 0;
    F v = ReadBack<F>(copy.c_str());
    // Too large, or so small that nothing but zero is left: out of range, as from_chars says.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

template <class F> bool ReadByLibrary(std::string_view text, F& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    F v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = v;
    return true;
#else
    return ByStrtod(text, out);
#endif
}

std::string Scientific(const Decimal& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%se%c%02d", d.digits[0], d.digits.size() > 1 ? "." : "",
                  d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    std::string s = buf;
    s.insert(d.digits.size() > 1 ? 2 : 1, d.digits, 1);
    return s;
}

std::string Fixed(const Decimal& d, double magnitude) {
    const int n = static_cast<int>(d.digits.size());
    // A whole number: every text of it has the same length in plain digits, and the exact one is
    // the nearest (1e23 is 99999999999999991611392). The value is whole here, since below 2^53
    // no other whole number reads back as it.
    if (d.exponent >= n - 1) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", magnitude);
        return buf;
    }
    if (d.exponent >= 0) return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

Decimal Parse(const char* sci) {  // printf's "%.*e" text of a positive number
    Decimal d;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The p-digit neighbour one unit of the last digit up or down.
Decimal Step(const char* sci, int precision, int direction) {
    Decimal d;
    for (const char* p = sci; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(std::strchr(sci, 'e') + 1);
    d.digits.resize(static_cast<std::size_t>(precision), '0');
    std::string& s = d.digits;
    if (direction > 0) {
        int i = precision - 1;
        for (; i >= 0 && s[i] == '9'; --i) s[i] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i];
        }
    } else {
        int i = precision - 1;
        for (; i >= 0 && s[i] == '0'; --i) s[i] = '9';
        --s[i];  // the leading digit is never 0, so the borrow stops inside
        if (s[0] == '0') {
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    return d;
}

template <class F> Decimal ShortestDigits(F v) {  // v finite and positive
    char buf[48];
    for (int precision = 1; precision < std::numeric_limits<F>::max_digits10; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        F back = ReadBack<F>(buf);
        if (back == v) return Parse(buf);
        // The nearest text of this length missed; where v's reading interval is lopsided (at a
        // power of two) the neighbour on the other side can still hit.
        Decimal other = Step(buf, precision, back < v ? 1 : -1);
        std::string text = Scientific(other);
        if (ReadBack<F>(text.c_str()) == v) return other;
    }
    std::snprintf(buf, sizeof buf, "%.*e", std::numeric_limits<F>::max_digits10 - 1, static_cast<double>(v));
    return Parse(buf);
}

template <class F> std::string ByPrintf(F v, Layout layout) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + (layout == Layout::Fixed ? "0" : "0e+00");
    Decimal d = ShortestDigits(std::fabs(v));
    return sign + (layout == Layout::Fixed ? Fixed(d, std::fabs(static_cast<double>(v))) : Scientific(d));
}

template <class F> std::string ByLibrary(F v, Layout layout) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[400];  // a double's longest fixed text is 309 digits and a sign
    auto format = layout == Layout::Fixed ? std::chars_format::fixed : std::chars_format::scientific;
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, format);
    if (ec == std::errc()) return std::string(buf, end);
#endif
    return ByPrintf(v, layout);
}

}  // namespace

std::string Shortest(double v, Layout layout) { return ByLibrary(v, layout); }
std::string Shortest(float v, Layout layout) { return ByLibrary(v, layout); }
bool Read(std::string_view text, double& out) { return ReadByLibrary(text, out); }
bool Read(std::string_view text, float& out) { return ReadByLibrary(text, out); }
std::string ShortestByPrintf(double v, Layout layout) { return ByPrintf(v, layout); }
std::string ShortestByPrintf(float v, Layout layout) { return ByPrintf(v, layout); }
bool ReadByStrtod(std::string_view text, double& out) { return ByStrtod(text, out); }
bool ReadByStrtod(std::string_view text, float& out) { return ByStrtod(text, out); }

}  // namespace eng::FloatText
