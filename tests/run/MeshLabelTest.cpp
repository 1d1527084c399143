/*
 * Covers the pieces that write small numbers in the world: a label that spreads glyph meshes over
 * its child renderers, the glyph builder behind them, and a piece that rises, fades and removes
 * itself. The label tests set a text and then look only at the child slots left active, in child
 * order, so hidden slots never count as shown.
 */
#include <gtest/gtest.h>

#include "content/GlyphMeshes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "run/MeshLabel.h"
#include "run/RiseAndFade.h"
#include "scenes/PickupTemplates.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class MeshLabelTest : public testing_support::EngineTest {
protected:
    // Each slot is a child object with its own renderer, and the slot count caps how many
    // characters can appear.
    MeshLabel* Make(int slots) {
        SceneObject* obj = world().CreateObject("Label");
        auto* label = obj->AddComponent<MeshLabel>();
        label->font = &scenes::Pickups().font;
        for (int i = 0; i < slots; ++i) world().CreateObject("Char", obj->transform())->AddComponent<MeshRenderer>();
        return label;
    }
    std::vector<SceneObject*> Shown(MeshLabel* label) {
        std::vector<SceneObject*> out;
        for (Transform* t : label->transform()->children())
            if (t->object()->activeSelf()) out.push_back(t->object());
        return out;
    }
    const Mesh* MeshOf(SceneObject* slot) { return slot->GetComponent<MeshRenderer>()->mesh; }
};

TEST_F(MeshLabelTest, ShowsOneCentredGlyphPerCharacter) {
    MeshLabel* label = Make(3);
    label->SetText("+25");
    const auto shown = Shown(label);
    ASSERT_EQ(shown.size(), 3u);
    const GlyphSet& font = scenes::Pickups().font;
    EXPECT_EQ(MeshOf(shown[0]), font.Find('+'));
    EXPECT_EQ(MeshOf(shown[1]), font.Find('2'));
    EXPECT_EQ(MeshOf(shown[2]), font.Find('5'));
    // The row is centred on the label: three glyphs sit at -1, 0 and 1 advances, and a single
    // glyph sits at 0.
    EXPECT_FLOAT_EQ(shown[0]->transform()->localPosition.x, -content::kGlyphAdvance);
    EXPECT_FLOAT_EQ(shown[1]->transform()->localPosition.x, 0.f);
    EXPECT_FLOAT_EQ(shown[2]->transform()->localPosition.x, content::kGlyphAdvance);

    // A shorter text on the same label must also hide the slots that the longer one used.
    label->SetText("7");
    ASSERT_EQ(Shown(label).size(), 1u);
    EXPECT_EQ(MeshOf(Shown(label)[0]), font.Find('7'));
    EXPECT_FLOAT_EQ(Shown(label)[0]->transform()->localPosition.x, 0.f);
    EXPECT_EQ(label->text(), "7");
}

TEST_F(MeshLabelTest, CharactersWithoutAGlyphAndPastTheSlotsAreNotShown) {
    MeshLabel* label = Make(2);
    label->SetText("a1");
    // The 'a' has no glyph and takes up no visible slot, yet the '1' after it still appears.
    ASSERT_EQ(Shown(label).size(), 1u);
    EXPECT_EQ(MeshOf(Shown(label)[0]), scenes::Pickups().font.Find('1'));
    label->SetText("123");
    EXPECT_EQ(Shown(label).size(), 2u) << "as many characters as the label has slots";
    label->SetText("");
    EXPECT_TRUE(Shown(label).empty());
}

TEST_F(MeshLabelTest, EveryDigitAndThePlusHaveAGlyph) {
    for (char c : content::kGlyphChars) {
        const Mesh* m = scenes::Pickups().font.Find(c);
        ASSERT_NE(m, nullptr) << c;
        EXPECT_GT(m->triangleCount(), 0) << c;
        // On the baseline, one unit tall at most; the digits fill the height.
        EXPECT_GE(m->boundsMin.y, 0.f) << c;
        EXPECT_LE(m->boundsMax.y, 1.f) << c;
        if (c != '+') {
            EXPECT_FLOAT_EQ(m->boundsMax.y - m->boundsMin.y, 1.f) << c;
        }
    }
    Mesh none;
    // A character without a glyph makes the builder return false and leaves the mesh empty.
    EXPECT_FALSE(content::BuildGlyph('x', Color::White(), none));
    EXPECT_EQ(none.triangleCount(), 0);
}

TEST_F(MeshLabelTest, AFloatingPieceFadesOutAndGoesAfterItsLife) {
    SceneObject* obj = world().CreateObject("Piece");
    auto* look = obj->AddComponent<MeshRenderer>();
    auto* f = obj->AddComponent<RiseAndFade>();
    f->riseSpeed = 2.f;
    f->fadeSeconds = 0.5f;
    f->lifeSeconds = 1.f;
    Seconds(0.25);
    // Halfway through the 0.5 s fade alpha is about 0.5, and 2 units a second for 0.25 s gives a
    // rise of 0.5.
    EXPECT_NEAR(look->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(obj->transform()->localPosition.y, 0.5f, 0.05f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(look->color.a, 0.f);
    // At 0.75 s the piece is invisible but still within its life of 1 s; the next step takes it to
    // 1.05 s.
    ASSERT_TRUE(world().Contains(obj));
    Seconds(0.3);
    EXPECT_FALSE(world().Contains(obj));
}

}  // namespace
