/*
 * Checks that a line built part by part with << holds the same text as its parts written
 * separately, whether it fits the buffer or outgrows it. NumberText::Num supplies the expected
 * text for most numbers, so the two ways of writing them cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/text/NumberText.h"
#include "platform/text/TextLine.h"

using namespace eng;

namespace {

// Every part reads as the game writes it elsewhere: numbers exactly as NumberText::Num.
TEST(TextLineTest, PartsReadAsTheGameWritesThem) {
    EXPECT_EQ((TextLine() << "Bonus gems: " << 12 << " | shown: " << 0 << " | gems: " << -3).view(),
              "Bonus gems: 12 | shown: 0 | gems: -3");
    EXPECT_EQ((TextLine() << "---" << "player trigger Enter here!" << true).view(), "---player trigger Enter here!True");
    EXPECT_EQ((TextLine() << false << ' ' << std::string("s")).view(), "False s");
    EXPECT_EQ(TextLine().view(), "");
    const float floats[] = {0.f, 0.5f, 1.f / 3.f, 1e20f, 1e-7f, -2.25f, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    // Comparing text rather than values lets NaN, which never equals itself, go through the same
    // check.
    for (float f : floats) EXPECT_EQ((TextLine() << f).view(), NumberText::Num(f));
    const double doubles[] = {0.1, -std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                              1.2345678901234567e-5};
    for (double d : doubles) EXPECT_EQ((TextLine() << d).view(), NumberText::Num(d));
    for (long long v : {std::numeric_limits<long long>::min(), 0LL, 9000000000LL})
        EXPECT_EQ((TextLine() << v).view(), NumberText::Num(v));
    EXPECT_EQ((TextLine() << std::numeric_limits<int>::min()).view(), "-2147483648");
}

// A line longer than the buffer is kept whole, parts before and after the overflow in order.
TEST(TextLineTest, ALineLongerThanItsBufferStaysWhole) {
    // Five rounds of 100 letters and a digit make 505 characters.
    const std::string part(100, 'x');
    TextLine line;
    std::string expected;
    for (int i = 0; i < 5; ++i) {
        line << part << i;
        expected += part + std::to_string(i);
    }
    EXPECT_EQ(line.view(), expected);
    // Clearing after an overflow must drop the long text too: the reused line holds the new parts
    // alone, through view() and str() alike.
    line.Clear();
    line << "short " << 1;
    EXPECT_EQ(line.view(), "short 1");
    EXPECT_EQ(line.str(), "short 1");
}

}  // namespace
