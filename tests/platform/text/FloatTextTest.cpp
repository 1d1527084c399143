/*
 * Checks the printf and strtod routes for turning floating-point numbers into text and back
 * against the standard library's to_chars and from_chars. Writing is compared as exact text, in
 * fixed and scientific layouts, over chosen edge values and random bit patterns, and then read
 * back to prove that no precision is lost. Reading is compared on acceptance, on the value, and on
 * leaving the output alone after a refusal.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/text/FloatText.h"

using eng::FloatText::Layout;
using eng::FloatText::ShortestByPrintf;

namespace {

// The reference text: to_chars without a precision gives the shortest digits that read back to v.
// Fixed layout needs the room, as 5e-324 alone takes 326 characters ("0." and 324 decimals). A
// failure gives "?", which matches no number's text.
template <class F> std::string Library(F v, Layout layout) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v,
                                   layout == Layout::Fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Copies the bytes, since reading an integer through a floating-point pointer would be undefined.
// Bits must be as wide as F.
template <class F, class Bits> F FromBits(Bits b) {
    F v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

}  // namespace

// The printf route must give the very text the library gives, in both layouts: it is what the
// web build writes into labels and save records.
TEST(FloatText, PrintfRouteMatchesTheLibraryOnChosenValues) {
    // Some literals round on the way in: 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so it becomes 9007199254740992. In the float list 16777217 becomes 16777216 likewise.
    const double doubles[] = {0.1, 0.5, 1.0, 10000.0, 1.0 / 3.0, 2.0 / 3.0, 1e-5, 9.999999999999999e14, 1e15,
                              1e20, 1e22, 1e23, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                              123456.78, 0.30000000000000004, 9007199254740993.0, 4.35, -2.25, -0.0, 0.0,
                              // powers of two, where the reading interval is lopsided
                              1024.0, 9007199254740992.0, 0x1p-1022, 0x1p-1021, 0x1p1023, 0x1p60, 0x1p-60};
    for (double v : doubles)
        for (Layout l : {Layout::Fixed, Layout::Scientific})
            EXPECT_EQ(ShortestByPrintf(v, l), Library(v, l)) << v;
    const float floats[] = {0.1f, 0.5f, 1.f, 10000.f, 100000.f, 1.f / 3.f, 1e20f, 1e-7f, 123456.78f, 0.33333334f,
                            3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777217.f, 0x1p-126f, 0x1p-125f, 0x1p127f,
                            0x1p24f, 0x1p-10f, 7.038531e-26f, -0.f, -99.99f};
    for (float v : floats)
        for (Layout l : {Layout::Fixed, Layout::Scientific})
            EXPECT_EQ(ShortestByPrintf(v, l), Library(v, l)) << v;
}

TEST(FloatText, PrintfRouteMatchesTheLibraryAcrossRandomBitPatterns) {
    // Raw bits spread the samples over the whole exponent range, subnormals included, and the
    // fixed seed repeats them on every run. The limit of five is tested between rounds, so a round
    // entered with four mismatches can still report up to four more.
    std::mt19937_64 rng(20240611);
    int mismatches = 0;
    for (int i = 0; i < 8000 && mismatches < 5; ++i) {
        double d = FromBits<double>(rng());
        float f = FromBits<float>(static_cast<std::uint32_t>(rng()));
        for (Layout l : {Layout::Fixed, Layout::Scientific}) {
            // Random patterns include infinities and NaNs, which are left out of the comparison.
            if (std::isfinite(d) && ShortestByPrintf(d, l) != Library(d, l)) {
                ++mismatches;
                ADD_FAILURE() << "double " << Library(d, Layout::Scientific) << ": " << ShortestByPrintf(d, l);
            }
            if (std::isfinite(f) && ShortestByPrintf(f, l) != Library(f, l)) {
                ++mismatches;
                ADD_FAILURE() << "float " << Library(f, Layout::Scientific) << ": " << ShortestByPrintf(f, l);
            }
        }
    }
}

TEST(FloatText, EveryShortestTextReadsBackExactly) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> around(-1000.f, 1000.f);
    for (int i = 0; i < 5000; ++i) {
        float v = around(rng);
        std::string s = ShortestByPrintf(v, Layout::Scientific);
        // strtof rounds straight to float; going through double could round twice.
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
        std::string fixed = ShortestByPrintf(v, Layout::Fixed);
        EXPECT_EQ(std::strtof(fixed.c_str(), nullptr), v) << fixed;
    }
}

// The strtod route reads what from_chars reads, refuses what it refuses, and gives the same number.
TEST(FloatText, StrtodRouteReadsWhatFromCharsReads) {
    // Several texts are ones plain strtod takes but from_chars does not: a leading "+" or space,
    // and "0x10", which strtod reads as 16 while from_chars stops after the "0".
    const char* texts[] = {"0", "-0", "1", "0.5", ".5", "5.", "-2.25", "1e5", "1E5", "1e+5", "1e-5", "123456.78",
                           "0.30000000000000004", "1e400", "-1e400", "1e-400", "4.9e-324", "1e-310", "3.4e39",
                           "1e-46", "inf", "-inf", "INF", "Infinity", "nan", "", "-", ".", "e5", "1e", "1e+",
                           "+1", " 1", "1 ", "1x", "0x10", "1,5", "--1", "1..2", "infinite", "1e5.5"};
    for (const char* t : texts) {
        std::string_view s(t);
        // No text in the list reads as -7, so finding it afterwards shows that nothing was
        // written.
        double fromChars = -7, byStrtod = -7;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), fromChars);
        // from_chars also succeeds on a valid prefix: "1x" yields 1 and stops at the "x".
        // Requiring the end to be reached makes that a refusal.
        bool libraryOk = !s.empty() && ec == std::errc() && end == s.data() + s.size();
        EXPECT_EQ(eng::FloatText::ReadByStrtod(s, byStrtod), libraryOk) << "double '" << t << "'";
        // NaN is unequal to itself, so for "nan" acceptance is all that is compared.
        if (libraryOk && !std::isnan(fromChars)) {
            EXPECT_EQ(byStrtod, fromChars) << t;
        }
        if (!libraryOk) {
            EXPECT_EQ(byStrtod, -7) << "untouched on failure: '" << t << "'";
        }

        // Float needs its own verdict: 3.4e39 and 1e-46 fit a double but are out of range for a
        // float.
        float fromCharsF = -7, byStrtodF = -7;
        auto [endF, ecF] = std::from_chars(s.data(), s.data() + s.size(), fromCharsF);
        bool libraryOkF = !s.empty() && ecF == std::errc() && endF == s.data() + s.size();
        EXPECT_EQ(eng::FloatText::ReadByStrtod(s, byStrtodF), libraryOkF) << "float '" << t << "'";
        if (libraryOkF && !std::isnan(fromCharsF)) {
            EXPECT_EQ(byStrtodF, fromCharsF) << t;
        }
    }
}
