#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "audio/SoundManager.h"
#include "run/GameplayUIAnim.h"
#include "platform/render/Render.h"
#include "run/PopUpText.h"
#include "run/RunSceneFixture.h"
#include "scenes/CarTemplates.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

class RunSceneLayoutTest : public testing_support::RunSceneTest {};

TEST_F(RunSceneLayoutTest, EveryCarTemplateHasItsBodyAndFourWheelMarkersInOrder) {
    const scenes::CarTemplates& cars = scenes::Cars();
    std::vector<const Template*> all;
    for (const auto& cat : cars.category) {
        ASSERT_EQ(cat.size(), 4u);
        for (const auto& t : cat) all.push_back(&t);
    }
    ASSERT_EQ(cars.testDrive.size(), 12u);
    for (const auto& t : cars.testDrive) all.push_back(&t);
    for (const Template* t : all) {
        SCOPED_TRACE(t->name);
        SceneObject* car = world().Instantiate(*t);
        ASSERT_NE(car->child(0)->GetComponent<MeshRenderer>(), nullptr);
        SceneObject* markers = car->child(1);
        ASSERT_EQ(markers->transform()->childCount(), 4);
        const Vec3 fl = markers->child(0)->transform()->localPosition;
        const Vec3 fr = markers->child(1)->transform()->localPosition;
        const Vec3 rl = markers->child(2)->transform()->localPosition;
        const Vec3 rr = markers->child(3)->transform()->localPosition;
        EXPECT_TRUE(fl.x < 0.f && fl.z > 0.f);
        EXPECT_TRUE(fr.x > 0.f && fr.z > 0.f);
        EXPECT_TRUE(rl.x < 0.f && rl.z < 0.f);
        EXPECT_TRUE(rr.x > 0.f && rr.z < 0.f);
        world().Destroy(car);
    }
}

TEST_F(RunSceneLayoutTest, TheRunSceneHoldsWhatTheControllerAndTheProfileLookFor) {
    Load(3);
    // The profile: sound manager on child 0 with its template child.
    SceneObject* soundObj = profile->object()->child(0);
    ASSERT_NE(soundObj, nullptr);
    auto* sm = soundObj->GetComponent<SoundManager>();
    ASSERT_NE(sm, nullptr);
    // The two sources must be distinct, or the loop flag checked next would hold for the effects
    // as well.
    EXPECT_NE(sm->musicAudio, sm->sfxAudio);
    EXPECT_TRUE(sm->musicAudio->loop);
    ASSERT_NE(soundObj->child(0), nullptr);
    EXPECT_NE(soundObj->child(0)->origin(), nullptr);  // a copy can be rebuilt from it
    EXPECT_EQ(sm->gamePlayClips.size(), 2u);
    EXPECT_EQ(sm->mainMenuClips.size(), 2u);
    // Each entry carries a pointer to a clip member, which `->*` reads from this manager; an
    // effect left unwired fails under its own name.
    for (const auto& e : SoundManager::Effects()) EXPECT_NE(sm->*(e.clip), nullptr) << e.name;

    // The controller: the wind as child 1, the generator beside it, the car with its mount.
    EXPECT_EQ(gc->object()->child(1)->name, "Wind");
    EXPECT_NE(generator(), nullptr);
    SceneObject* carObj = gc->carScr->object();
    EXPECT_EQ(carObj->transform()->position(), Vec3(0.f));
    EXPECT_EQ(carObj->tag, "Player");
    EXPECT_EQ(carObj->child(0)->child(0)->name, "ModelMount");
    // Only the total over the four lists is compared, not how the sixteen are split between them.
    EXPECT_EQ(gc->car1.size() + gc->car2.size() + gc->car3.size() + gc->car4.size(), 16u);
    EXPECT_EQ(gc->car5.size(), 12u);
    EXPECT_EQ(gc->lbgs.size(), 3u);

    // The cameras sit behind and above the car looking ahead (+z), the bumper one low in front.
    ASSERT_EQ(gc->vCams.size(), 3u);
    const Transform* chase = gc->vCams[0]->transform();
    EXPECT_LT(chase->position().z, 0.f);
    EXPECT_GT(chase->position().y, 1.5f);
    // For a unit vector, a z above 0.9 keeps the view within about 26 degrees of straight ahead;
    // the negative y below then tilts it down to the road.
    EXPECT_GT(chase->forward().z, 0.9f);
    EXPECT_LT(chase->forward().y, 0.f);
    // With the chase camera above 1.5 and this one under it, the next check puts all three cameras
    // at different heights: 1 lowest, 0 between, 2 highest.
    EXPECT_LT(gc->vCams[1]->transform()->position().y, 1.5f);
    EXPECT_GT(gc->vCams[2]->transform()->position().y, chase->position().y);

    // Panels carry their texts where the screens write them.
    EXPECT_NE(gc->winner_Panel->child(1)->child(0)->GetComponent<Text>(), nullptr);
    EXPECT_NE(gc->winner_Panel->child(1)->child(2)->child(0)->GetComponent<Text>(), nullptr);
    EXPECT_NE(gc->pause_Panel->child(1)->child(1)->child(0)->GetComponent<Text>(), nullptr);
    EXPECT_NE(gc->steadyBar->child(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(gc->carScr->offLimit_Popup, nullptr);
    EXPECT_TRUE(gc->carScr->offLimit_Popup->transform()->IsChildOf(gc->gamePlay_Panel->transform()));
}

// The game as a player's machine runs it: one run scene on its own, headless.
TEST(RunSceneCommandLineTest, ARunSceneStartedAloneLogsItsStartAndSeedsTheFirstCars) {
    // Everything both commands write goes in here. A fresh data directory is needed for the "no
    // data file" line in the log, and the prefs command later reads what the run left in it.
    testing_support::TempDir dir;
    const std::string data = dir / "data", logFile = dir / "run.log", dump = dir / "scene.json";
    const std::string cmd = std::string(OVERTAKE_BINARY) + " --headless --scene 3 --seconds 10 --seed 5 --data-dir " +
                            data + " --log " + logFile + " --dump-scene " + dump + " 2>/dev/null";
    // system() gives the wait status, so zero means a normal exit with code 0; a crash or an error
    // code stops the test before it reads any output.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::ifstream in(logFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Gives the index of the first line equal to the whole text, or -1 when there is none.
    auto at = [&](const std::string& line) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    };
    const int frozen = at("INFO: >>>>TimeMust Be Zero<<<<<<:0");
    const int fresh = at("INFO: no data file found yet!");
    const int target = at("INFO: ------+++++++++++++++++++++++-----0");
    const int labels = at("WARN: Power-up count labels not found (no power-up panel in this run); counts not shown");
    // One check against zero covers all four lines. Each later index must exceed the one before,
    // so a missing line breaks the chain: with frozen at 2 and fresh at -1, 2 < -1 fails.
    ASSERT_GE(frozen, 0);
    EXPECT_LT(frozen, fresh);
    EXPECT_LT(fresh, target);
    EXPECT_LT(target, labels);
    // Searching backwards from position 0 can match only at the start, so "ERROR:" further along a
    // line is allowed.
    for (const std::string& l : lines) EXPECT_NE(l.rfind("ERROR:", 0), 0u) << l;

    // system() returns no output, so the list goes to a file. This is a second process: the values
    // it prints must have reached the disk, not just the memory of the first run.
    const std::string list = std::string(OVERTAKE_BINARY) + " prefs list --data-dir " + data + " > " + (dir / "prefs.txt");
    ASSERT_EQ(std::system(list.c_str()), 0);
    std::ifstream prefs(dir / "prefs.txt");
    std::stringstream p;
    p << prefs.rdbuf();
    for (const char* kv : {"car00\tstring\t001", "car10\tstring\t101", "car20\tstring\t201", "car30\tstring\t301"})
        EXPECT_NE(p.str().find(kv), std::string::npos) << kv;

    std::ifstream d(dump);
    std::stringstream s;
    s << d.rdbuf();
    const std::string scene = s.str();
    // The dump is searched as plain text, so these patterns depend on its exact spacing and
    // quotes.
    EXPECT_NE(scene.find("\"name\": \"ModelMount\""), std::string::npos);
    EXPECT_NE(scene.find("\"name\": \"Classic Saloon\""), std::string::npos);
    EXPECT_NE(scene.find("GameController.Btn_Turn_Down(1)"), std::string::npos);
}

}  // namespace

namespace {

// The game panel's top row and its bars keep clear of each other on every screen shape a phone
// or a desktop gives: on a 4:3 screen the canvas is narrower and the mission bar used to run
// over the PASSES box.
class RunHudLayoutTest : public testing_support::RunSceneTest {};

// Every part is held against each later one: eight parts make 28 pairs on each of the five
// screens.
TEST_F(RunHudLayoutTest, TheTopControlsAndLabelledBarsDoNotOverlapOnAnyScreenShape) {
    Load(3);
    const char* parts[] = {"GemsCounter",   "OvertakeCounter", "LevelBarBack", "LevelBarCaption", "ArmourBarBack",
                           "ArmourBarCaption", "CameraButton", "PauseButton"};
    std::vector<SceneObject*> found;
    for (const char* name : parts) {
        SceneObject* o = world().Find(name);
        ASSERT_NE(o, nullptr) << name;
        found.push_back(o);
    }
    const Vec2 screens[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {1280, 1024}, {800, 600}};
    for (Vec2 screen : screens) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            // The rect is left, top or bottom edge, width and height in x, y, z and w, so a.x +
            // a.z is the right edge. Only the left and right screen edges are checked here.
            const Vec4 a = eng::ComputeUIRect(*found[i], screen).rect;
            EXPECT_GE(a.x, 0.f) << parts[i] << " at " << screen.x << "x" << screen.y;
            EXPECT_LE(a.x + a.z, screen.x) << parts[i] << " at " << screen.x << "x" << screen.y;
            for (std::size_t j = i + 1; j < found.size(); ++j) {
                const Vec4 b = eng::ComputeUIRect(*found[j], screen).rect;
                // Two boxes are apart when one ends before the other begins on either axis.
                // Touching counts as apart: x 20 with width 200 ends at 220, and a neighbour
                // starting at 220 passes.
                const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << parts[i] << " and " << parts[j] << " overlap at " << screen.x << "x" << screen.y;
            }
        }
    }
}

// The gem counter pops (grows) each time a gem is picked up; at its largest it still keeps clear
// of the PASSES box beside it, on wide screens too.
TEST_F(RunHudLayoutTest, TheGemCounterClearsThePassesBoxWhilePopping) {
    Load(3);
    SceneObject* gems = world().Find("GemsCounter");
    SceneObject* passes = world().Find("OvertakeCounter");
    ASSERT_TRUE(gems && passes);
    Start();
    Frames(5);
    gc->GPUI_Anim->StartGemBlink();
    Frames(1);
    ASSERT_GT(gems->transform()->localScale.x, 1.25f) << "the pop is near its peak";
    for (Vec2 screen : {Vec2{1600, 720}, Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1024, 768}, Vec2{800, 600}}) {
        const Vec4 a = eng::ComputeUIRect(*gems, screen).rect;
        const Vec4 b = eng::ComputeUIRect(*passes, screen).rect;
        EXPECT_LE(a.x + a.z, b.x) << screen.x << "x" << screen.y;
    }
}

}  // namespace

namespace {

bool Apart(Vec4 a, Vec4 b) { return a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y; }
bool Inside(Vec4 a, Vec2 screen) { return a.x >= 0.f && a.y >= 0.f && a.x + a.z <= screen.x && a.y + a.w <= screen.y; }

}  // namespace

// The speedometer and the chain sit low among the driving controls, the mission card between
// the bars and the road, and the results cards on the screen, whatever its shape.
TEST_F(RunHudLayoutTest, TheSpeedCuesMissionCardAndResultsFitEveryScreenShape) {
    Load(3);
    const char* low[] = {"Speedometer", "LeftButton", "RightButton", "BrakeButton", "ClosePassText", "ChainText"};
    std::vector<SceneObject*> found;
    for (const char* name : low) {
        SceneObject* o = world().Find(name);
        // The call-outs hide until they pop.
        if (!o && name == std::string("ChainText")) o = gc->chainText->object();
        if (!o && name == std::string("ClosePassText")) o = gc->carScr->passText->object();
        ASSERT_NE(o, nullptr) << name;
        found.push_back(o);
    }
    const Vec2 screens[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {1280, 1024}, {800, 600}};
    for (Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Vec4 a = ComputeUIRect(*found[i], screen).rect;
            EXPECT_TRUE(Inside(a, screen)) << low[i];
            for (std::size_t j = i + 1; j < found.size(); ++j)
                EXPECT_TRUE(Apart(a, ComputeUIRect(*found[j], screen).rect)) << low[i] << " and " << low[j];
        }
        // The card: under the bars, and its bottom in the upper third, where the sky is.
        const Vec4 card = ComputeUIRect(*gc->targetPanel, screen).rect;
        EXPECT_TRUE(Inside(card, screen));
        for (const char* bar : {"LevelBarBack", "ArmourBarBack", "GemsCounter", "OvertakeCounter"})
            EXPECT_TRUE(Apart(card, ComputeUIRect(*world().Find(bar), screen).rect)) << bar;
        EXPECT_GT(card.y, screen.y * 0.62f);
        for (SceneObject* panel : {gc->winner_Panel, gc->failed_Panel})
            EXPECT_TRUE(Inside(ComputeUIRect(*panel->child(0), screen).rect, screen)) << panel->name;
    }
}

