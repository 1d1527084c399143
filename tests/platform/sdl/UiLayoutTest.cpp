// Every button of every scene stays on screen and answers a touch at its centre, on a 16:9 and a
// 4:3 screen. Headless: the UI model's rects and the event system's hit test are what the
// window draws and feeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/backend/TestScene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

namespace {

struct Screen {
    const char* name;
    eng::Vec2 size;
};
constexpr Screen kScreens[] = {{"16:9", {1280.f, 720.f}}, {"4:3", {1024.f, 768.f}}};

class UiLayout : public testing_support::EngineTest {
protected:
    // Loads scene `index` of `list`, lets it settle, then checks every shown button on each screen.
    void CheckScene(std::vector<eng::SceneDef> list, int index) {
        engine->scenes().SetBuildList(std::move(list));
        engine->scenes().LoadImmediately(index);
        Seconds(1.5);
        auto& es = engine->Get<eng::EventSystem>();
        std::vector<eng::Behaviour*> controls;
        es.Controls(controls);
        int buttons = 0;
        for (const Screen& screen : kScreens) {
            es.SetScreenSize(screen.size);
            for (eng::Behaviour* c : controls) {
                auto* b = dynamic_cast<eng::Button*>(c);
                if (!b || !b->usable()) continue;
                ++buttons;
                const std::string what = engine->scenes().activeSceneName() + " / " + b->object()->name + " on " + screen.name;
                eng::Vec4 r = eng::ComputeUIRect(*b->object(), screen.size).rect;
                EXPECT_GT(r.z, 0.f) << what;
                EXPECT_GT(r.w, 0.f) << what;
                EXPECT_GE(r.x, -0.5f) << what;
                EXPECT_GE(r.y, -0.5f) << what;
                EXPECT_LE(r.x + r.z, screen.size.x + 0.5f) << what;
                EXPECT_LE(r.y + r.w, screen.size.y + 0.5f) << what;
                eng::Vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
                EXPECT_EQ(es.HitTest(centre), b) << what << " is covered or not hit-testable at its centre";
            }
        }
        scenesChecked_ += buttons > 0;
    }
    int scenesChecked_ = 0;
};

TEST_F(UiLayout, RendererTestSceneButtonsStayOnScreenAndHittable) {
    CheckScene({eng::sdl::RendererTestScene()}, 0);
    EXPECT_EQ(scenesChecked_, 1);
}

TEST_F(UiLayout, EveryGameSceneButtonStaysOnScreenAndHittable) {
    auto list = scenes::BuildSceneList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (!list[static_cast<std::size_t>(i)].build) continue;
        SCOPED_TRACE("scene " + std::to_string(i));
        CheckScene(scenes::BuildSceneList(), i);
    }
    if (scenesChecked_ == 0) GTEST_SKIP() << "no game scene with buttons is built yet";
}

}  // namespace
