// Every screen of the game measured in dp on phones, a tablet and desktop windows: each control
// a player can reach is at least 48x48 dp, 8 dp clear of its neighbours and on the screen; every
// label is at least 11 dp (14 dp for sentences) and on the screen; the notice band, holding the
// no-connection panel and two queued notices, covers no control and no counter; the privacy
// gate's panel leaves the splash tagline alone. A failure names the screen, the size and the
// element. With OVERTAKE_LAYOUT_REPORT set it also prints the smallest target and text per view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "boot/InternetChecker.h"
#include "garage/MainMenuGarage.h"
#include "platform/app/Application.h"
#include "platform/host/TestHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Notices.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UI.h"
#include "profile/comunication.h"
#include "run/GameController.h"
#include "scenes/AgeConsentGate.h"
#include "scenes/NoticeBand.h"
#include "scenes/SceneList.h"
#include "garage/GarageViews.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

struct Size {
    const char* name;
    Vec2 dp;
    float density;
};
// The phones and the tablet as a browser sees them, and desktop windows at 96 DPI.
const Size kSizes[] = {
    {"915x412@2.625", {915, 412}, 2.625f}, {"844x390@3", {844, 390}, 3.f},    {"640x360@2", {640, 360}, 2.f},
    {"1024x768@2", {1024, 768}, 2.f},      {"800x600", {800, 600}, 1.f},      {"1280x720", {1280, 720}, 1.f},
    {"1600x720", {1600, 720}, 1.f},
};

constexpr float kTargetDp = 48.f;
constexpr float kGapDp = 8.f;
constexpr float kCaptionDp = 11.f;
constexpr float kBodyDp = 14.f;

// What the notice band must never cover besides controls: the HUD's and the garage's counters.
const char* const kCounters[] = {"GemsCounter", "OvertakeCounter", "LevelBar",  "LevelBarBack", "ArmourBar",
                                 "ArmourBarBack", "SteadyBar",     "GemCounter", "FuelGauge"};

bool Overlap(Vec4 a, Vec4 b, float gap = 0.f) {
    return a.x < b.x + b.z + gap - 0.5f && b.x < a.x + a.z + gap - 0.5f && a.y < b.y + b.w + gap - 0.5f &&
           b.y < a.y + a.w + gap - 0.5f;
}
bool Inside(Vec4 r, Vec4 area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.z <= area.x + area.z + 0.5f &&
           r.y + r.w <= area.y + area.w + 0.5f;
}
bool IsInside(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parentObject())
        if (o == ancestor) return true;
    return false;
}
bool IsBandRow(const SceneObject* o) {
    for (; o; o = o->parentObject())
        if (o->name == "NoticeBand" || o->name == "InternetChecker" || o->name == "AdsManager") return true;
    return false;
}

class PhoneLayoutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine->SetHost(&host);
        Application::SetReachabilityOverride(NetworkReachability::NotReachable);
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(0);
        Frames(2);
        engine->Get<Notices>().Post("storage", "Progress could not be saved on this device. Try again later.");
        engine->Get<Notices>().Post("update", "New version — tap to update", 0.f, [] {});
    }
    void TearDown() override {
        Application::SetReachabilityOverride(std::nullopt);
        if (std::getenv("OVERTAKE_LAYOUT_REPORT"))
            for (const auto& [view, line] : report) std::printf("%-28s %s\n", view.c_str(), line.c_str());
    }

    // Measures the view as it stands on every size; faults go into the test's failures.
    void Measure(const std::string& view) {
        EventSystem& es = engine->Get<EventSystem>();
        std::string line;
        for (const Size& s : kSizes) {
            host.density = s.density;
            const Vec2 px = s.dp * s.density;
            es.SetScreenSize(px);
            Frames(2);  // the band follows the size
            const std::string where = view + " at " + s.name + ": ";
            struct Item {
                const SceneObject* obj;
                Vec4 rect;
            };
            std::vector<Item> controls, counters, band, labels;
            float smallTarget = 1e9f, smallText = 1e9f;
            for (const auto& o : world().objects()) {
                if (!o->activeInHierarchy() || o->destroyRequested()) continue;
                const UIRect u = ComputeUIRect(*o, px);
                if (u.rect.z <= 0.f || u.rect.w <= 0.f) continue;  // scaled away
                const RectTransform* rt = o->GetComponent<RectTransform>();
                const Canvas* canvas = rt ? rt->canvas() : nullptr;
                if (!canvas || o->GetComponent<Canvas>()) continue;
                const Vec4 area = CanvasUIRect(*canvas, px).rect;
                if (!Overlap(u.rect, area)) continue;  // slid off the screen (a dialog at rest): not shown
                const bool bandRow = IsBandRow(o.get());
                if ((o->name == "NoticeRow0" || o->name == "NoticeRow1" || o->name == "NoticeRow2" ||
                     o->name == "NoInternetPanel") && bandRow)
                    band.push_back({o.get(), u.rect});
                for (const char* c : kCounters)
                    if (o->name == c) counters.push_back({o.get(), u.rect});

                const Button* b = o->GetComponent<Button>();
                const Slider* sl = o->GetComponent<Slider>();
                if ((b && b->usable()) || (sl && sl->usable())) {
                    const Vec2 centre(u.rect.x + u.rect.z * 0.5f, u.rect.y + u.rect.w * 0.5f);
                    const Behaviour* hit = es.HitTest(centre);
                    if (!hit) continue;  // behind a panel: not reachable, not measured
                    const float w = u.rect.z / s.density, h = u.rect.w / s.density;
                    if (!bandRow) smallTarget = std::min(smallTarget, std::min(w, h));
                    if (w < kTargetDp - 0.01f || h < kTargetDp - 0.01f)
                        ADD_FAILURE() << where << o->name << " is " << w << "x" << h << " dp";
                    if (!Inside(u.rect, area)) ADD_FAILURE() << where << o->name << " leaves the screen";
                    if (!bandRow) controls.push_back({o.get(), u.rect});
                }
                const Text* t = o->GetComponent<Text>();
                if (t && t->enabled() && !t->runs().empty() && !bandRow) {
                    if (BehindPanel(*o, px)) continue;
                    const std::string plain = t->PlainText();
                    const float dp = t->fontSize * u.scale.y / s.density;
                    const bool body = plain.size() > 24 && plain.find(' ') != std::string::npos;
                    smallText = std::min(smallText, dp);
                    labels.push_back({o.get(), u.rect});
                    if (dp < (body ? kBodyDp : kCaptionDp) - 0.01f)
                        ADD_FAILURE() << where << "label " << o->parentObject()->name << "/" << o->name << " \"" << plain
                                      << "\" is " << dp << " dp";
                    if (!Inside(u.rect, area))
                        ADD_FAILURE() << where << "label " << o->parentObject()->name << "/" << o->name << " \"" << plain
                                      << "\" leaves the screen";
                }
            }
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    if (Overlap(controls[i].rect, controls[j].rect, kGapDp * s.density))
                        ADD_FAILURE() << where << controls[i].obj->name << " and " << controls[j].obj->name
                                      << " are closer than " << kGapDp << " dp";
            // A label over a control it is no part of is text a thumb covers, or a tap that misses.
            for (const Item& l : labels)
                for (const Item& c : controls)
                    if (!IsInside(l.obj, c.obj) && Overlap(l.rect, c.rect))
                        ADD_FAILURE() << where << "label " << l.obj->parentObject()->name << "/" << l.obj->name << " \""
                                      << l.obj->GetComponent<Text>()->PlainText() << "\" lies over " << c.obj->name;
            for (const Item& row : band) {
                for (const Item& c : controls)
                    if (Overlap(row.rect, c.rect)) ADD_FAILURE() << where << "notice " << row.obj->name << " covers " << c.obj->name;
                for (const Item& c : counters)
                    if (Overlap(row.rect, c.rect)) ADD_FAILURE() << where << "notice " << row.obj->name << " covers " << c.obj->name;
            }
            char figures[96];
            if (controls.empty())
                std::snprintf(figures, sizeof figures, "%s -/%.1f  ", s.name, smallText);
            else
                std::snprintf(figures, sizeof figures, "%s %.0f/%.1f  ", s.name, smallTarget, smallText);
            line += figures;
        }
        report[view] = line;
    }
    // A label whose centre lies under a panel drawn after it that takes touches (a popup over
    // the menu, a results card over the mission card): the player cannot see it.
    bool BehindPanel(const SceneObject& o, Vec2 px) {
        const Vec4 r = ComputeUIRect(o, px).rect;
        const Vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        for (const SceneObject* node = &o; node->parentObject(); node = node->parentObject()) {
            const Transform* siblings = node->parentObject()->transform();
            bool after = false;
            for (int i = 0; i < siblings->childCount(); ++i) {
                const SceneObject* s = siblings->ChildObject(i);
                if (s == node) {
                    after = true;
                } else if (after && Covers(*s, c, px)) {
                    return true;
                }
            }
        }
        return false;
    }
    static bool Covers(const SceneObject& o, Vec2 c, Vec2 px) {
        if (!o.activeInHierarchy()) return false;
        const Image* img = o.GetComponent<Image>();
        if (img && img->enabled() && img->raycastTarget) {
            const Vec4 r = ComputeUIRect(o, px).rect;
            if (r.z > 0.f && r.w > 0.f && c.x >= r.x && c.x <= r.x + r.z && c.y >= r.y && c.y <= r.y + r.w) return true;
        }
        for (int i = 0; i < o.transform()->childCount(); ++i)
            if (Covers(*o.transform()->ChildObject(i), c, px)) return true;
        return false;
    }

    TestHost host;
    std::map<std::string, std::string> report;
};

TEST_F(PhoneLayoutTest, TheBootGatesFitEverySize) {
    Measure("boot privacy gate");
    for (const Size& s : kSizes) {
        host.density = s.density;
        engine->Get<EventSystem>().SetScreenSize(s.dp * s.density);
        Frames(1);
        const Vec2 px = s.dp * s.density;
        EXPECT_FALSE(Overlap(ComputeUIRect(*world().Find("PrivacyPanel"), px).rect,
                             ComputeUIRect(*world().Find("Tagline"), px).rect))
            << "the gate's panel cuts the tagline at " << s.name;
    }
    // The age-consent dialogs, over the splash in place of the privacy gate (their quit dialog
    // rests below the screen).
    world().Find("PrivacyPanel")->SetActive(false);
    world().Instantiate(scenes::AgeConsentGateTemplate());
    Frames(30);
    Measure("boot age consent");
}

TEST_F(PhoneLayoutTest, EveryGarageScreenFitsEverySize) {
    engine->scenes().LoadImmediately(1);
    Frames(2);
    auto* garage = world().FindObjectOfType<MainMenuGarage>();
    ASSERT_NE(garage, nullptr);
    for (const testing_support::GarageView& v : testing_support::kGarageViews) {
        testing_support::ShowGarageView(*garage, v);
        Frames(30);
        Measure(std::string("garage ") + v.screen + (v.category ? " test drive" : "") + (v.steadyOpen ? " bonus" : ""));
    }
}

TEST_F(PhoneLayoutTest, EveryRunScreenFitsEverySize) {
    // A player with one of every power-up, so the HUD shows its power-up panel.
    ASSERT_NE(comunication::InfoControl, nullptr);
    comunication::InfoControl->powerUpCounts.fill(1);
    engine->scenes().LoadImmediately(3);
    Frames(2);
    auto* gc = world().FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    gc->ChangeScreens("target");
    Frames(30);
    Measure("run target");
    gc->ChangeScreens("game");
    Frames(30);
    Measure("run HUD");
    // The power-ups opened over the HUD as it stands once the mission card has gone into its
    // bar: on the smallest phone the card's passes line and an open power-up row share the
    // right of the screen for the card's first seconds.
    gc->targetPanel->SetActive(false);
    gc->Btn_Steady();
    Frames(30);
    ASSERT_TRUE(gc->steadyBtnPanel->activeInHierarchy());
    ASSERT_EQ(gc->steadyBtnPanel->child(0)->transform()->localScale.x, 1.f);
    Measure("run HUD power-ups open");
    gc->ChangeScreens("pause");
    Frames(30);
    Measure("run pause");
    gc->ChangeScreens("win");
    Frames(30);
    Measure("run win");
    // A run ends once: the fail card needs a run of its own.
    engine->scenes().LoadImmediately(3);
    Frames(2);
    gc = world().FindObjectOfType<GameController>();
    gc->ChangeScreens("fail");
    Frames(30);
    Measure("run fail");
    gc->retryFuelPopup->SetActive(true);
    Frames(2);
    Measure("run fail, no fuel");
}

TEST_F(PhoneLayoutTest, TheLoadingScreenFitsEverySize) {
    engine->scenes().LoadImmediately(2);
    Frames(2);
    Measure("loading");
}

}  // namespace
