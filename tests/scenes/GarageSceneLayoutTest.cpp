/*
 * Checks the built garage scene: where its controls land at several screen sizes, what its objects
 * must hold, and which row of car buttons is shown. The layout test shows each garage view,
 * collects the rects of the usable controls and compares them with the screen edges and with each
 * other. The fixture loads the scene, and the profile and preferences have to be set before its
 * first frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/GarageSceneFixture.h"
#include "garage/GarageViews.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

using namespace eng;

namespace {

class GarageSceneLayoutTest : public testing_support::GarageSceneTest {
protected:
    void SetUp() override {
        Load();
        // Written before Start, so the garage opens on its main menu and not on the privacy popup.
        Prefs::SetInt("pp", 1);
        Start();
    }
    // Every control that is shown and could take a tap, with its name.
    struct Control {
        std::string name;
        // x and y are one corner in screen pixels; z is the width and w the height.
        Vec4 rect;
    };
    std::vector<Control> Controls(Vec2 screen) {
        std::vector<Control> out;
        for (const auto& o : world().objects()) {
            if (!o->activeInHierarchy() || o->destroyRequested()) continue;
            const Button* b = o->GetComponent<Button>();
            const Slider* s = o->GetComponent<Slider>();
            if (!(b && b->usable()) && !(s && s->usable())) continue;
            const Vec4 r = ComputeUIRect(*o, screen).rect;
            if (r.z <= 0.f || r.w <= 0.f) continue;  // scaled away (a closed steady button)
            out.push_back({o->name, r});
        }
        return out;
    }
    static bool Overlap(Vec4 a, Vec4 b) {
        // Rects must share more than one pixel on both axes to count. With one spanning x 0 to
        // 100, a neighbour starting at 99.5 passes (99.5 < 99 is false), while one starting at 98
        // overlaps if the heights do too.
        return a.x < b.x + b.z - 1.f && b.x < a.x + a.z - 1.f && a.y < b.y + b.w - 1.f && b.y < a.y + a.w - 1.f;
    }
};

// From a 4:3 tablet to a wide phone: every control is on screen and none covers another, on
// every screen of the garage.
TEST_F(GarageSceneLayoutTest, ControlsStayOnScreenAndApartFromFourThreeToWidePhones) {
    const Vec2 screens[] = {{1920.f, 1080.f}, {1440.f, 1080.f}, {1024.f, 768.f}, {2400.f, 1080.f}, {1280.f, 720.f}};
    for (const testing_support::GarageView& v : testing_support::kGarageViews) {
        testing_support::ShowGarageView(*garage, v);
        Frames(30);  // animations settle
        // Rects are computed for the size passed in, so one settled view serves every size without
        // running more frames.
        for (Vec2 screen : screens) {
            const std::vector<Control> controls = Controls(screen);
            // With no controls the loops below would check nothing and the view would pass unseen.
            ASSERT_FALSE(controls.empty()) << v.screen;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Vec4 r = controls[i].rect;
                const std::string where = std::string(v.screen) + " cat " + std::to_string(v.category) + " at " +
                                          std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + ": " +
                                          controls[i].name;
                EXPECT_GE(r.x, -0.5f) << where;
                EXPECT_GE(r.y, -0.5f) << where;
                EXPECT_LE(r.x + r.z, screen.x + 0.5f) << where;
                EXPECT_LE(r.y + r.w, screen.y + 0.5f) << where;
                // Starting at i + 1 compares each pair once and no control with itself.
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(r, controls[j].rect)) << where << " and " << controls[j].name;
            }
        }
    }
}

TEST_F(GarageSceneLayoutTest, TheSceneHoldsWhatTheGarageRelyOn) {
    EXPECT_EQ(garage->catBtns.size(), 5u);
    EXPECT_GE(garage->fuelCounter->transform()->childCount(), 10);
    EXPECT_EQ(garage->steadyButtonPanel->transform()->childCount() >= 2, true);
    EXPECT_FALSE(garage->quitMessages.empty());
    // rfind from position 0 can match only at the very start, so 0 means the address has this
    // prefix.
    EXPECT_EQ(garage->privacyURL.rfind("https://", 0), 0u);
    EXPECT_EQ(garage->termsURL.rfind("https://", 0), 0u);
    for (Slider* s : {garage->volumeSlider, garage->vibrationSlider, garage->controlsSlider, garage->qualitySlider})
        EXPECT_NE(TextAt(s->object(), {1, 0, 0}), nullptr) << s->object()->name;
    EXPECT_EQ(garage->c1Sprites.size(), 4u);
    EXPECT_EQ(garage->c5Sprites.size(), 12u);
    EXPECT_EQ(stage->tesDriveCars.size(), 12u);
    EXPECT_NE(stage->cam, nullptr);
    // The garage camera is the live one, and the turntable's car is drawn.
    EXPECT_EQ(RenderSettings::LiveCamera(world()), stage->cam);
    EXPECT_NE(ShownCar(), nullptr);
}

// Adds no SetUp, which leaves the test free to change the profile between Load and the first
// frames.
class GarageSceneRowsTest : public testing_support::GarageSceneTest {};

TEST_F(GarageSceneRowsTest, TheCarButtonsFollowTheSelectedCategory) {
    Load();
    Prefs::SetInt("pp", 1);
    profile->catID = 4;  // a player who last picked a test-drive car
    Frames(2);
    SceneObject* carRow = garage->c1Button->object()->parentObject();
    // The rows are found by climbing from a button, one level here for the cars and two for the
    // test drives, so an extra layer in the scene would make this test look at another object.
    SceneObject* testRow = garage->tdCar1->object()->parentObject()->parentObject();
    EXPECT_TRUE(testRow->activeSelf());
    EXPECT_FALSE(carRow->activeSelf());
    garage->catBtns[2]->Click();
    Frames(1);
    EXPECT_FALSE(testRow->activeSelf());
    EXPECT_TRUE(carRow->activeSelf());
}

}  // namespace
