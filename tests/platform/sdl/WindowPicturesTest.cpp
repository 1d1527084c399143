// Texture memory of the UI's pictures in a real window (private Xvfb, Mesa's software GL): a
// full-screen picture painted at the window's size is given back a few seconds after its screen
// is gone and painted again when it shows; a small picture stays, so showing it again costs no
// upload; a glyph the game lists ahead is made before it is first shown. Skipped when there is
// no Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/WindowBackend.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/WindowFixture.h"

namespace {

class WindowPictures : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The sign of "×2" is listed to be made ahead, as the game lists it.
        eng::EngineConfig cfg;
        cfg.glyphsAhead = "\xC3\x97";
        engine.reset();  // one engine at a time
        engine = std::make_unique<eng::Engine>(cfg);
        eng::sdl::WindowOptions w = TestWindowOptions();
        w.width = 640;  // small, so the test's few hundred frames are quick
        w.height = 360;
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(w));

        backdrop_.width = backdrop_.height = 8;
        backdrop_.rgba.assign(8 * 8 * 4, 200);
        backdrop_.paintAt = [](int w, int, int y0, int y1, std::vector<std::uint8_t>& rgba) {
            rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(y1 - y0) * 4, 120);
        };
        icon_.width = icon_.height = 16;
        icon_.rgba.assign(16 * 16 * 4, 255);
        icon_.rgba[0] = 0;  // not one colour: a one-colour picture is drawn with no texture at all
        eng::SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<eng::Canvas>()->referenceResolution = eng::Vec2(1280, 720);
        background_ = Add(canvas, "background", &backdrop_, true);
        badge_ = Add(canvas, "badge", &icon_, false);
    }

    eng::SceneObject* Add(eng::SceneObject* canvas, const char* name, const eng::Picture* pic, bool fill) {
        eng::SceneObject* o = world().CreateObject(name, canvas->transform());
        auto* r = o->AddComponent<eng::RectTransform>();
        if (fill) {
            r->anchorMin = eng::Vec2(0.f);
            r->anchorMax = eng::Vec2(1.f);
            r->sizeDelta = eng::Vec2(0.f);
        } else {
            r->sizeDelta = eng::Vec2(64.f, 64.f);
        }
        o->AddComponent<eng::Image>()->sprite = pic;
        return o;
    }

    eng::Picture backdrop_, icon_;
    eng::SceneObject* background_ = nullptr;
    eng::SceneObject* badge_ = nullptr;
};

TEST_F(WindowPictures, AFullScreenPictureGoesWhenItsScreenHasGoneAndComesBackWhenShown) {
    constexpr std::size_t kWindow = 640u * 360u * 4u;
    constexpr std::size_t kIcon = 16u * 16u * 4u;
    Frames(3);
    EXPECT_GE(window_->pictureTextureBytes(), kWindow + kIcon) << "painted at the window's size";

    // Hidden for a moment (a screen passed through): kept.
    background_->SetActive(false);
    badge_->SetActive(false);
    Frames(60);
    EXPECT_GE(window_->pictureTextureBytes(), kWindow);
    background_->SetActive(true);
    Frames(2);

    // Left behind: the big one is given back, the small one stays.
    background_->SetActive(false);
    Frames(300);
    EXPECT_EQ(window_->pictureTextureBytes(), kIcon);
    // (By now the glyphs made ahead are all made, so uploads count pictures only.)
    const int uploads = window_->textureUploads();
    badge_->SetActive(true);
    Frames(2);
    const int afterBadge = window_->textureUploads();
    EXPECT_EQ(afterBadge, uploads) << "the small picture was kept and showed again without an upload";

    // Shown again: painted and sent once more, at the window's size.
    background_->SetActive(true);
    Frames(2);
    EXPECT_GE(window_->pictureTextureBytes(), kWindow + kIcon);
    EXPECT_EQ(window_->textureUploads(), afterBadge + 1);
}

TEST_F(WindowPictures, AGlyphListedAheadIsMadeBeforeItIsFirstShownAndOneNotListedWhenItIs) {
    eng::SceneObject* label = world().CreateObject("chain", background_->transform()->parent());
    label->AddComponent<eng::RectTransform>()->sizeDelta = eng::Vec2(300.f, 80.f);
    auto* text = label->AddComponent<eng::Text>();
    text->bold = true;
    Frames(300);  // the glyphs made ahead are all made by now
    const int uploads = window_->textureUploads();
    text->SetText("\xC3\x97" "2");
    Frames(2);
    EXPECT_EQ(window_->textureUploads(), uploads) << "the listed sign and the digit were made ahead";
    text->SetText("\xC3\xA9");  // an e with an acute accent: not listed
    Frames(2);
    EXPECT_GT(window_->textureUploads(), uploads);
}

TEST_F(WindowPictures, ANewFullScreenPictureTakesThePlaceOfTheOneNoLongerShown) {
    constexpr std::size_t kWindow = 640u * 360u * 4u;
    constexpr std::size_t kIcon = 16u * 16u * 4u;
    eng::Picture other = backdrop_;
    eng::SceneObject* next = Add(background_->transform()->parent()->object(), "next", &other, true);
    next->SetActive(false);
    Frames(3);
    ASSERT_GE(window_->pictureTextureBytes(), kWindow + kIcon);
    // The next screen's background shows as the last one goes: one window's worth stays held.
    background_->SetActive(false);
    next->SetActive(true);
    Frames(2);
    EXPECT_EQ(window_->pictureTextureBytes(), kWindow + kIcon);
    // Both on screen at once (one fading over the other): both are kept.
    background_->SetActive(true);
    Frames(2);
    EXPECT_EQ(window_->pictureTextureBytes(), 2 * kWindow + kIcon);
}

}  // namespace
