// Every character past ASCII in a text the scenes build is one whose glyph the window makes
// ahead: a new one (an accent, a symbol) added to a label without being listed would be drawn
// for the first time, and uploaded, in the middle of a run.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/UI.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

namespace {

// The UTF-8 sequences of the characters past ASCII in `s`.
std::set<std::string> PastAscii(std::string_view s) {
    std::set<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (n > 1) out.insert(std::string(s.substr(i, n)));
        i += n;
    }
    return out;
}

class GlyphsAhead : public testing_support::EngineTest {};

TEST_F(GlyphsAhead, EveryCharacterPastAsciiInTheScenesTextsIsMadeAhead) {
    const std::set<std::string> ahead = PastAscii(scenes::kGlyphsPastAscii);
    ASSERT_FALSE(ahead.empty());
    std::set<std::string> seen;
    const int count = static_cast<int>(scenes::BuildSceneList().size());
    for (int index = 0; index < count; ++index) {
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(index);
        for (const auto& object : engine->world().objects()) {
            const eng::Text* text = object ? object->GetComponent<eng::Text>() : nullptr;
            if (!text) continue;
            for (const std::string& ch : PastAscii(text->text())) {
                seen.insert(ch);
                EXPECT_TRUE(ahead.count(ch)) << "\"" << ch << "\" in " << object->name << " of scene " << index
                                             << " is not in scenes::kGlyphsPastAscii";
            }
        }
    }
    // The list is the scenes' own: the chain's sign is in a run's labels from the start.
    EXPECT_TRUE(seen.count("\xC3\x97"));
}

}  // namespace
