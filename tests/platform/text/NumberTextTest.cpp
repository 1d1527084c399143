/*
 * Pins the exact text of numbers shown to the player: the shortest form that keeps the value,
 * whole numbers with thousands commas, and floats rounded to a whole number. Each table pairs an
 * input with its literal text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/text/NumberText.h"

using namespace eng::NumberText;

TEST(NumberText, NumbersAsLabelsShowThem) {
    EXPECT_EQ(Num(0), "0");
    EXPECT_EQ(Num(-15), "-15");
    EXPECT_EQ(Num(9000000000LL), "9000000000");
    struct {
        float v;
        const char* text;
    } floats[] = {{1.f, "1"}, {0.f, "0"}, {0.5f, "0.5"}, {10000.f, "10000"}, {100000.f, "100000"},
                  {0.1f, "0.1"}, {-2.25f, "-2.25"}, {1.f / 3.f, "0.33333334"}, {1e20f, "1E+20"},
                  {1e-7f, "1E-07"}, {123456.78f, "123456.78"}};
    for (auto& c : floats) EXPECT_EQ(Num(c.v), c.text) << c.v;
    EXPECT_EQ(Num(0.1), "0.1");
    EXPECT_EQ(Num(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(Num(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Num(true), "True");
    EXPECT_EQ(Num(false), "False");
}

TEST(NumberText, GroupedAndFixed0) {
    // The smallest long long has no positive counterpart, so grouping must cope without negating
    // it in that type.
    struct {
        long long v;
        const char* text;
    } grouped[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {-1000, "-1,000"}, {123456, "123,456"},
                   {1234567, "1,234,567"}, {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"}};
    for (auto& c : grouped) EXPECT_EQ(Grouped(c.v), c.text);
    // Halves go away from zero, so 2.5 gives "3" where round-half-to-even would give "2". A
    // negative that rounds to zero loses its sign: -0.3 gives "0".
    struct {
        float v;
        const char* text;
    } fixed[] = {{0.5f, "1"}, {1.5f, "2"}, {2.5f, "3"}, {-0.5f, "-1"}, {-2.5f, "-3"}, {0.49f, "0"},
                 {-0.3f, "0"}, {99.99f, "100"}, {3e9f, "3000000000"}};
    for (auto& c : fixed) EXPECT_EQ(Fixed0(c.v), c.text) << c.v;
}
