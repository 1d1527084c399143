/*
 * Checks the rich text parser and the label built on it against plain, coloured, nested and broken
 * tags. Hex and Runs flatten parsed runs into strings, so a failed comparison prints readable text
 * instead of structs. One test feeds the parser directly, the next follows a label's version
 * counter, and the last sets one label over and over and compares it with a fresh parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"

using namespace eng;

namespace {

// A run written as text for compact expectations: "plain" or "[#RRGGBB]coloured".
std::string Hex(Color c) {
    char buf[16];
    // Adding a half before the cast rounds to the nearest byte, since the cast alone cuts the
    // fraction off. A channel held as a float slightly under 165/255 would otherwise print as A4
    // instead of A5.
    auto to = [](float f) { return static_cast<int>(f * 255.f + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", to(c.r), to(c.g), to(c.b));
    return buf;
}

// Alpha is left out of the text form, so #ff880080 and #FF8800 read the same here. A coloured run
// carries its colour in brackets and a plain one is passed on bare, so one string comparison
// covers the flag, the colour and the text.
std::vector<std::string> Runs(std::string_view text) {
    std::vector<std::string> out;
    for (const TextRun& r : Text::ParseRichText(text)) out.push_back(r.colored ? "[" + Hex(r.color) + "]" + r.text : r.text);
    return out;
}

TEST(RichTextTest, ParsesTheGamesTaggedTextsAndKeepsBrokenTagsLiteral) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"Touch Phase Ended.", {"Touch Phase Ended."}},
        {"<color=red>Failed</color>", {"[#FF0000]Failed"}},
        {"<color=cyan>Congratulations</color>", {"[#00FFFF]Congratulations"}},
        {"This <color=yellow>Classic - SunFlower</color> car is Locked at this time.\nYou need <color=red>250</color> GEMS",
         {"This ", "[#FFFF00]Classic - SunFlower", " car is Locked at this time.\nYou need ", "[#FF0000]250", " GEMS"}},
        {"\n <color=lime>Your Gems Count: </color>1,250", {"\n ", "[#00FF00]Your Gems Count: ", "1,250"}},
        {"<color=#FF8800>x</color>", {"[#FF8800]x"}},
        {"<color=#ff880080>half</color>", {"[#FF8800]half"}},
        {"<color=\"orange\">quoted</color>", {"[#FFA500]quoted"}},
        {"<color=red>a<color=lime>b</color>c</color>", {"[#FF0000]a", "[#00FF00]b", "[#FF0000]c"}},
        {"<color=red>a</color><color=red>b</color>", {"[#FF0000]ab"}},
        // Broken: unknown name, bad hex, unclosed, stray close, unterminated.
        {"<color=blurple>x</color>", {"<color=blurple>x</color>"}},
        {"<color=#GG0000>x</color>", {"<color=#GG0000>x</color>"}},
        {"<color=red>never closed", {"<color=red>never closed"}},
        {"stray</color> close", {"stray</color> close"}},
        {"<color=red", {"<color=red"}},
        {"a < b and <color=red>c</color>", {"a < b and ", "[#FF0000]c"}},
        {"<color=red>a<color=nope>b</color>", {"[#FF0000]a<color=nope>b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(c.text), c.runs) << c.text;
}

TEST(RichTextTest, TextKeepsTheTaggedTextVerbatimAndReparsesOnlyOnChange) {
    Text label;
    label.SetText("<color=lime>OnSceneLoaded</color> | Scene Name: ");
    EXPECT_EQ(label.text(), "<color=lime>OnSceneLoaded</color> | Scene Name: ");
    EXPECT_EQ(label.PlainText(), "OnSceneLoaded | Scene Name: ");
    ASSERT_EQ(label.runs().size(), 2u);
    EXPECT_TRUE(label.runs()[0].colored);
    EXPECT_FALSE(label.runs()[1].colored);
    // Setting an equal text must leave the version as it is, and a different text must raise it by
    // exactly one.
    auto v = label.version();
    label.SetText("<color=lime>OnSceneLoaded</color> | Scene Name: ");
    EXPECT_EQ(label.version(), v);
    label.SetText("12");
    EXPECT_EQ(label.version(), v + 1);
    EXPECT_EQ(label.PlainText(), "12");
}

// A label whose text keeps changing writes its runs over the old ones: whatever the previous
// text was, the runs read as a fresh parse of the new one (no colour or text left over).
TEST(RichTextTest, ALabelSetAgainAndAgainReadsAsAFreshParse) {
    // The order puts short texts after long ones: three runs, then one, then five, one and none.
    // Anything kept from a longer predecessor would show up as an extra run or colour.
    const char* texts[] = {
        "<color=red>a<color=lime>b</color>c</color>", "plain",
        "This <color=yellow>Classic</color> car needs <color=red>250</color> GEMS", "<color=cyan>x</color>",
        "", "3/10", "<color=red>a</color><color=red>b</color>", "1 / 5", "<color=red>never closed",
    };
    Text label;
    // The second pass makes the first text follow the last one, so it too is written over a used
    // label.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* t : texts) {
            label.SetText(t);
            std::vector<std::string> got;
            for (const TextRun& r : label.runs()) got.push_back(r.colored ? "[" + Hex(r.color) + "]" + r.text : r.text);
            EXPECT_EQ(got, Runs(t)) << "after the others: " << t;
        }
    }
}

}  // namespace
