#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"

using namespace eng;

namespace {

TEST(LogQuoteTest, OutsideInputIsShownInPartWithItsLength) {
    const std::string a200(200, 'a');
    // 199 ASCII bytes then a two-byte character straddling the limit: the cut keeps it whole.
    const std::string straddle = std::string(199, 'b') + "\xC3\xA9" + "tail";
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"2025-13-01", "'2025-13-01'"},
        {a200, "'" + a200 + "'"},
        {a200 + "z", "'" + a200 + "...' (201 bytes)"},
        {std::string(10'000'000, 'x'), "'" + std::string(200, 'x') + "...' (10000000 bytes)"},
        {straddle, "'" + std::string(199, 'b') + "...' (205 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Log::Quote(c.text), c.quoted) << c.text.size();
        // Clip is the same without the quotes.
        std::string clipped = c.quoted;
        clipped.erase(0, 1);
        clipped.erase(clipped.rfind('\''), 1);
        EXPECT_EQ(Log::Clip(c.text), clipped) << c.text.size();
    }
}

}  // namespace
