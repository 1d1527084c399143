// The 3D pass is left out only behind a full-screen, fully opaque first layer of the UI (the boot
// and loading screens' backgrounds); anything the 3D world could show through keeps it.
#include <gtest/gtest.h>

#include "platform/render/Render.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

namespace {

using eng::Vec2;

class UiCover : public testing_support::EngineTest {
protected:
    void SetUp() override {
        picture_.width = picture_.height = 4;
        picture_.rgba.assign(4 * 4 * 4, 255);
        canvas_ = world().CreateObject("canvas");
        canvas_->AddComponent<eng::Canvas>()->referenceResolution = Vec2(1280, 720);
    }
    // An image stretched over its parent, or a box in the middle of the screen.
    eng::Image* AddImage(const char* name, bool fill, eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = world().CreateObject(name, (parent ? parent : canvas_)->transform());
        auto* r = o->AddComponent<eng::RectTransform>();
        if (fill) {
            r->anchorMin = Vec2(0.f);
            r->anchorMax = Vec2(1.f);
            r->sizeDelta = Vec2(0.f);
        } else {
            r->sizeDelta = Vec2(300.f, 200.f);
        }
        auto* img = o->AddComponent<eng::Image>();
        img->sprite = &picture_;
        return img;
    }
    bool Covers() {
        list_.Gather(world());
        return ui_.CoversScreen(list_, 1280, 720);
    }

    eng::Picture picture_;
    eng::SceneObject* canvas_ = nullptr;
    eng::sdl::DrawList list_;
    eng::sdl::UiRenderer ui_;  // never initialised: the cover test draws nothing
};

TEST_F(UiCover, AnOpaqueFullScreenPictureDrawnFirstCoversTheWorld) {
    eng::Image* bg = AddImage("background", true);
    AddImage("panel", false);  // drawn on top: does not matter
    EXPECT_TRUE(Covers());
    bg->sprite = nullptr;  // plain opaque colour
    EXPECT_TRUE(Covers());
}

TEST_F(UiCover, AnythingTheWorldCouldShowThroughKeepsThe3DPass) {
    eng::Image* bg = AddImage("background", true);
    ASSERT_TRUE(Covers());

    picture_.rgba[4 * 5 + 3] = 254;  // one pixel not quite opaque
    ++picture_.version;
    EXPECT_FALSE(Covers()) << "a see-through pixel";
    picture_.rgba[4 * 5 + 3] = 255;
    ++picture_.version;
    ASSERT_TRUE(Covers());

    bg->color.a = 0.95f;
    EXPECT_FALSE(Covers()) << "a tint that fades it";
    bg->color.a = 1.f;
    bg->type = eng::ImageType::Filled;
    bg->fillAmount = 1.f;
    EXPECT_FALSE(Covers()) << "a fill, which may show less than all";
    bg->type = eng::ImageType::Simple;

    bg->object()->transform()->localScale = eng::Vec3(0.9f, 1.f, 1.f);
    EXPECT_FALSE(Covers()) << "scaled short of the edges";
    bg->object()->transform()->localScale = eng::Vec3(1.f);

    bg->object()->SetActive(false);
    AddImage("box", false);
    EXPECT_FALSE(Covers()) << "the first layer is a box, not the screen";
}

TEST_F(UiCover, AnEmptyCanvasLeavesTheNextToDecide) {
    eng::SceneObject* front = world().CreateObject("front");
    auto* c = front->AddComponent<eng::Canvas>();
    c->referenceResolution = Vec2(1280, 720);
    c->sortingOrder = 5;
    AddImage("background", true);  // in the first canvas, which draws first
    EXPECT_TRUE(Covers());
    canvas_->SetActive(false);
    AddImage("front background", true, front)->color.a = 0.5f;
    EXPECT_FALSE(Covers());
}

}  // namespace
