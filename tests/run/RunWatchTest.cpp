// A run played through the game's own input (steering and brake buttons, a power-up, traffic
// hits) is recorded; WATCH plays it again from its start. The watch must end on the same frame
// with the same counters, score and save, whatever the graphics quality, and leave the
// player's store and profile exactly as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boot/SceneIndex.h"
#include "platform/input/InputTape.h"
#include "platform/json/JsonRecord.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/ui/EventSystem.h"
#include "profile/GameData.h"
#include "run/RunSceneFixture.h"
#include "run/RunWatch.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {

// What a run's end is judged by.
struct RunEnd {
    std::int64_t frames = 0;  // from the run scene's build to its outcome
    int gems = 0, passes = 0, bonus = 0;
    float armour = 0.f;
    int score = 0;
    GameController::RunEnd how = GameController::RunEnd::None;
    // What the run did to the save record as the store answers it once the run has ended:
    // the fields a run writes, and the gems it banked.
    int savedLevel = 0, savedTurtles = 0, savedParachutes = 0, gemsBanked = 0;
    bool operator==(const RunEnd&) const = default;
};

std::ostream& operator<<(std::ostream& o, const RunEnd& e) {
    return o << "frames " << e.frames << ", gems " << e.gems << ", passes " << e.passes << ", bonus " << e.bonus
             << ", armour " << e.armour << ", score " << e.score << ", end " << static_cast<int>(e.how) << ", saved level "
             << e.savedLevel << ", turtles " << e.savedTurtles << ", parachutes " << e.savedParachutes << ", banked "
             << e.gemsBanked;
}

class RunWatchTest : public testing_support::RunSceneTest {
protected:
    // A player with two turtles, so a power-up can be used.
    void SeedPlayer() {
        GameData d;
        d.playerLevel_SR = 1;
        d.totalGemCount_SR = 100;
        d.totalFuelCount_SR = 10;
        d.powerUpCounts_SR[kTurtle] = 2;
        d.masterVolume_SR = 1.f;
        Prefs::SetString(profile_keys::kSaveRecord, Json::ToJson(d));
    }

    Button* Control(std::string_view label) { return engine->Get<EventSystem>().FindButton(label); }
    void Press(std::string_view label) {
        Button* b = Control(label);
        ASSERT_NE(b, nullptr) << label;
        engine->Get<EventSystem>().ControlDown(*b);
        engine->Get<EventSystem>().ControlUp(*b);
    }
    void Hold(std::string_view label, bool down) {
        Button* b = engine->Get<EventSystem>().FindButton(label, true);
        ASSERT_NE(b, nullptr) << label;
        if (down) engine->Get<EventSystem>().ControlDown(*b);
        else engine->Get<EventSystem>().ControlUp(*b);
    }

    // Straight at the nearest traffic ahead, by the steering buttons: hits until the armour
    // goes. On the way, a brake held for a second and a turtle.
    void PlayIntoTheTraffic() {
        const char* right = "GameController.Btn_Turn_Down(1)";
        const char* left = "GameController.Btn_Turn_Down(-1)";
        int held = 0;
        for (int f = 0; f < 60 * 90 && !gc->carScr->isGameOver; ++f) {
            if (f == 240) Hold("GameController.StartSkiding(true)", true);
            if (f == 300) Hold("GameController.StartSkiding(true)", false);
            if (f == 420) Press("GameController.Btn_Turtle");
            float target = 0.f, nearest = 1e9f;
            for (Transform* t : generator()->hurdlesParent->transform()->children()) {
                SceneObject* hit = t->object()->child(2);
                const float z = t->position().z;
                if (hit && hit->activeInHierarchy() && z > 0.f && z < nearest) {
                    nearest = z;
                    target = t->position().x;
                }
            }
            const float gap = target - gc->carScr->transform()->position().x;
            const int want = gap > 0.35f ? 1 : gap < -0.35f ? -1 : 0;
            if (want != held) {
                if (held != 0) Hold(held > 0 ? right : left, false);
                if (want != 0) Hold(want > 0 ? right : left, true);
                held = want;
            }
            Frames(1);
        }
    }

    RunEnd Ended(std::int64_t builtAt, int gemsAtStart) {
        RunEnd e;
        e.frames = Time::frameCount - builtAt;
        e.gems = gc->curruntGemCount;
        e.passes = gc->curruntOvertakeCount;
        e.bonus = gc->quarvelShashka;
        e.armour = gc->curruntArmour;
        e.score = gc->score.Score(gc->curruntGemCount + gc->quarvelShashka);
        e.how = gc->runEnd();
        GameData saved;
        std::string why;
        EXPECT_TRUE(Json::FromJson(Prefs::GetString(profile_keys::kSaveRecord), saved, why)) << why;
        e.savedLevel = saved.playerLevel_SR;
        e.savedTurtles = saved.powerUpCounts_SR[kTurtle];
        e.savedParachutes = saved.powerUpCounts_SR[kParachute];
        e.gemsBanked = saved.totalGemCount_SR - gemsAtStart;
        return e;
    }

    // Frames until the watched run reaches its outcome.
    bool UntilWatchEnds() {
        for (int f = 0; f < 60 * 120; ++f) {
            if (gc && gc->runEnd() != GameController::RunEnd::None) return true;
            Frames(1);
            gc = GameController::ins;
        }
        return false;
    }

    void UntilGarage() {
        for (int f = 0; f < 60 * 30 && engine->scenes().activeSceneIndex() != scene_index::kGarage; ++f) Frames(1);
        Frames(2);
    }

    std::int64_t builtAt = 0;
};

TEST_F(RunWatchTest, AWatchedRunEndsOnTheSameFrameWithTheSameCountsScoreAndSaveAndLeavesTheStoreAsItWas) {
    Random::Seed(11);
    SeedPlayer();
    // The run's scene is built at the end of a frame; its first frame is the next one.
    builtAt = Time::frameCount;
    Load(scene_index::kFirstRun);
    Start();
    ASSERT_EQ(gc->powerUpBtns[0] != nullptr, true);
    PlayIntoTheTraffic();
    ASSERT_NE(gc->runEnd(), GameController::RunEnd::None) << "the run did not end";
    const RunEnd played = Ended(builtAt, 100);
    EXPECT_EQ(played.how, GameController::RunEnd::ArmourGone);
    EXPECT_EQ(profile->powerUpCounts[kTurtle], 1) << "the turtle was used";
    ASSERT_NE(RunWatch::last(), nullptr);
    EXPECT_EQ(RunWatch::last()->score, played.score);
    EXPECT_EQ(RunWatch::last()->input.frames, played.frames) << "every frame from the build to the outcome";
    EXPECT_EQ(Prefs::GetString(run_watch_keys::kLastRun), RunWatch::last()->Text());
    EXPECT_EQ(Prefs::GetString(run_watch_keys::kBestRun), RunWatch::last()->Text()) << "a first run is the best";

    // Once at each end of the quality scale, which must not change what happens.
    struct Case {
        int quality;
        bool byButton;  // WATCH and BACK on the screen, or the API and the back key
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        profile->qualityLevel = c.quality;
        const std::vector<PrefEntry> storeBefore = Prefs::List();
        const int gemsBefore = profile->totalGemCount, levelBefore = profile->playerLevel;
        const int turtlesBefore = profile->powerUpCounts[kTurtle], fuelBefore = profile->totalFuelCount;
        const int seenQuality = profile->qualityLevel;
        if (c.byButton) Press("GameController.Btn_Watch");
        else ASSERT_TRUE(RunWatch::Begin(*RunWatch::last()));
        ASSERT_TRUE(RunWatch::watching());
        gc = nullptr;
        // The watch builds its scene at the end of some frame: count from there.
        for (int f = 0; f < 60 * 30 && !engine->Get<InputTape>().playing(); ++f) Frames(1);
        ASSERT_TRUE(engine->Get<InputTape>().playing());
        builtAt = Time::frameCount;
        gc = GameController::ins;
        ASSERT_TRUE(UntilWatchEnds());
        const RunEnd watched = Ended(builtAt, gemsBefore);
        EXPECT_EQ(watched, played);
        EXPECT_EQ(engine->Get<InputTape>().missedControls(), 0);
        EXPECT_TRUE(gc->watchBar->activeInHierarchy());

        // Live input does not reach the watched run: its results' buttons stay unpressed.
        Button* garage = engine->Get<EventSystem>().FindButton("GameController.ChangeScreens(garage)");
        ASSERT_NE(garage, nullptr);
        engine->Get<EventSystem>().ControlDown(*garage);
        engine->Get<EventSystem>().ControlUp(*garage);
        Frames(3);
        EXPECT_TRUE(scene_index::IsRunScene(engine->scenes().activeSceneIndex()));

        if (c.byButton) {
            Press("GameController.Btn_LeaveWatch");
        } else {
            engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
            Frames(1);
            engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
        }
        // Once the watch's scene has gone: the garage that opens next is the player's own visit.
        for (int f = 0; f < 60 * 10 && RunWatch::watching(); ++f) Frames(1);
        EXPECT_FALSE(RunWatch::watching());
        EXPECT_FALSE(Prefs::scratch());
        EXPECT_EQ(Prefs::List().size(), storeBefore.size());
        const std::vector<PrefEntry> after = Prefs::List();
        for (std::size_t i = 0; i < std::min(after.size(), storeBefore.size()); ++i) {
            EXPECT_EQ(after[i].key, storeBefore[i].key);
            EXPECT_EQ(after[i].value, storeBefore[i].value) << after[i].key;
        }
        EXPECT_EQ(profile->totalGemCount, gemsBefore);
        EXPECT_EQ(profile->playerLevel, levelBefore);
        EXPECT_EQ(profile->powerUpCounts[kTurtle], turtlesBefore);
        EXPECT_EQ(profile->totalFuelCount, fuelBefore);
        EXPECT_EQ(profile->qualityLevel, seenQuality);
        UntilGarage();
    }
}

}  // namespace
