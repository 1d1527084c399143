// Whole runs of a real run scene, steered through the controller's button bindings as a player
// would: one that goes for the gems and round the traffic wins, one that goes for the traffic
// fails through the armour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/json/JsonRecord.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "profile/GameData.h"
#include "run/CollectedGem.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

// Half the width allowed for the player's own car when Blocked tests whether a line is clear.
constexpr float kBodyHalfWidth = 0.95f;

// Drives a run with one steering decision per frame. LiveTraffic reads the scene, NextGem and
// Blocked judge it, a pilot picks a target x, and Steer turns that into a button press. Distances
// ahead are plain world z, with the car taken to be near z = 0.
class RunEndToEndTest : public testing_support::RunSceneTest {
protected:
    struct Traffic {
        float x, z, halfWidth;
    };

    // The seed goes in before the scene is built, so random choices made while loading repeat as
    // well. The car pointer belongs to the loaded scene and is fetched again on every start.
    void StartRun(std::uint64_t seed) {
        Random::Seed(seed);
        Load(3);
        Start();
        car = gc->carScr;
    }

    float CarX() const { return car->transform()->position().x; }

    // The traffic cars whose hit trigger is still live, within `ahead` units in front.
    std::vector<Traffic> LiveTraffic(float ahead) {
        std::vector<Traffic> out;
        for (Transform* t : generator()->hurdlesParent->transform()->children()) {
            // The third child is the hit trigger. A car without one, or with it switched off,
            // can't cost armour and is left out.
            SceneObject* hit = t->object()->child(2);
            if (!hit || !hit->activeInHierarchy()) continue;
            const float z = t->position().z;
            const float half = hit->GetComponent<Collider>()->size.z * 0.5f;
            // The whole length counts, not the centre: with a half length of 2.5, a car at z = -5
            // still reaches -2.5 and stays in the list, while one at -6 ends at -3.5 and is
            // dropped.
            if (z + half < -3.f || z - half > ahead) continue;
            out.push_back({t->position().x, z, hit->GetComponent<Collider>()->size.x * 0.5f});
        }
        return out;
    }

    // True if a live car would touch the player's body at this x, with 0.6 to spare. For a half
    // width of 1 the limit is 2.55, so traffic at x = 4 blocks x = 2 but leaves x = 0 free.
    bool Blocked(float x, float ahead) {
        for (const Traffic& c : LiveTraffic(ahead))
            if (std::abs(c.x - x) < c.halfWidth + kBodyHalfWidth + 0.6f) return true;
        return false;
    }

    // The steering buttons, pressed and released only when the wish changes.
    void Steer(float towardX) {
        const float gap = towardX - CarX();
        // The 0.35 dead zone stops the car from flicking left and right around its target: at x =
        // 3.8 heading for 4 the gap is 0.2, so the wish is 0, which lets go of the buttons.
        const int want = gap > 0.35f ? 1 : gap < -0.35f ? -1 : 0;
        if (want == held) return;
        gc->Btn_Turn_Down(want);
        held = want;
    }

    // The nearest gem ahead that is still there and has no traffic between it and the car.
    bool NextGem(float& x) {
        float best = 1e9f;
        for (const auto& o : world().objects()) {
            auto* gem = o->GetComponent<CollectedGem>();
            if (!gem || !o->activeInHierarchy() || gem->collected()) continue;
            const Vec3 at = o->transform()->position();
            if (at.z < 1.f || at.z > 45.f || at.z >= best || std::abs(at.x) > 5.f) continue;
            // Looks 6 units past the gem, so that picking it up doesn't lead straight into a car
            // just behind it.
            if (Blocked(at.x, at.z + 6.f)) continue;
            best = at.z;
            x = at.x;
        }
        return best < 1e9f;
    }

    // Gems first; away from traffic close ahead; otherwise the centre lane.
    void Autopilot() {
        float target = 0.f;
        if (!NextGem(target)) target = 0.f;
        // Traffic within 16 units overrides the gem. If all three lanes are blocked as well, the
        // target stays at the car's own x and Steer releases the buttons.
        if (Blocked(CarX(), 16.f)) {
            float safest = CarX();
            float bestGap = -1.f;
            for (float lane : {-4.f, 0.f, 4.f}) {
                if (Blocked(lane, 16.f)) continue;
                const float gap = -std::abs(lane - CarX());
                if (bestGap < 0.f || gap > bestGap) {
                    bestGap = gap;
                    safest = lane;
                }
            }
            target = safest;
        }
        Steer(target);
    }

    // Straight at the nearest traffic car ahead.
    void Kamikaze() {
        float target = 0.f, nearest = 1e9f;
        // LiveTraffic also returns cars slightly behind, so z must be positive here or the pilot
        // would chase one it has already passed. With nothing ahead it heads for the centre.
        for (const Traffic& c : LiveTraffic(60.f))
            if (c.z > 0.f && c.z < nearest) {
                nearest = c.z;
                target = c.x;
            }
        Steer(target);
    }

    enum class Pilot { ForTheGems, IntoTheTraffic };
    // Steers before each frame, so the frame acts on the newest decision. The limit counts 60
    // frames to the second, 7200 for 120 seconds; false means the run was still going by then.
    bool DriveUntilTheRunEnds(Pilot pilot, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (pilot == Pilot::ForTheGems) {
                Autopilot();
            } else {
                Kamikaze();
            }
            Frames(1);
            if (car->isGameOver) return true;
        }
        return false;
    }

    CarController* car = nullptr;
    // The direction last sent to the controller. It must match what the controller holds, because
    // Steer sends nothing when the wish equals it.
    int held = 0;
};

TEST_F(RunEndToEndTest, GoingForTheGemsWinsBanksTheGemsAndSaves) {
    StartRun(7);
    const int banked = profile->totalGemCount;
    ASSERT_TRUE(DriveUntilTheRunEnds(Pilot::ForTheGems, 120.0)) << "the run ended";
    EXPECT_EQ(log.Count("+++++++++++++++++++++++++++++++++++++inter win ad call"), 1);
    EXPECT_TRUE(log.Contains("Winner New Level: 2"));
    EXPECT_EQ(log.Count("+++++++++++++++++++++++++++++++++++++inter fail ad call"), 0);
    EXPECT_TRUE(gc->winner_Panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_GT(gc->curruntGemCount, 0);
    EXPECT_GE(gc->curruntGemCount + gc->quarvelShashka + gc->curruntOvertakeCount, 13) << "10 gems and 3 passes";
    EXPECT_EQ(profile->totalGemCount, banked + gc->curruntGemCount) << "the bonus gems are not banked";
    EXPECT_EQ(profile->playerLevel, 2);

    // Reads the stored profile back from the preferences, which shows the win was saved and not
    // just changed in memory.
    GameData saved;
    std::string error;
    ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
    EXPECT_EQ(saved.playerLevel_SR, 2);
    EXPECT_EQ(saved.totalGemCount_SR, banked + gc->curruntGemCount);

    // Frozen: nothing more is counted.
    const int gems = gc->curruntGemCount;
    Frames(120);
    EXPECT_EQ(gc->curruntGemCount, gems);
}

TEST_F(RunEndToEndTest, DrivingIntoTheTrafficFailsThroughTheArmour) {
    StartRun(11);
    ASSERT_TRUE(DriveUntilTheRunEnds(Pilot::IntoTheTraffic, 120.0)) << "the run ended";
    EXPECT_EQ(log.Count("+++++++++++++++++++++++++++++++++++++inter fail ad call"), 1);
    EXPECT_EQ(log.Count("+++++++++++++++++++++++++++++++++++++inter win ad call"), 0);
    EXPECT_LE(gc->curruntArmour, 0.f);
    EXPECT_TRUE(gc->failed_Panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(profile->playerLevel, 1) << "a failed run raises nothing";
}

TEST_F(RunEndToEndTest, TheSameSeedAndSteeringPlayTheSameRun) {
    StartRun(7);
    // The result is ignored on purpose: both runs are cut at the same frame limit, so they compare
    // equally well finished or not.
    DriveUntilTheRunEnds(Pilot::ForTheGems, 40.0);
    std::vector<std::string> first;
    for (const LogEntry& e : log.entries()) first.push_back(e.text);
    const int gems = gc->curruntGemCount, bonus = gc->quarvelShashka, passes = gc->curruntOvertakeCount;

    // The old engine goes before the log is cleared, so nothing it logs on its way out lands in
    // the second run's lines. Its scene pointers are stale until StartRun fetches new ones.
    engine.reset();
    log.Clear();
    engine = std::make_unique<Engine>();
    // A new controller has no button down. A leftover 1 or -1 would make Steer swallow the first
    // press in that direction and the runs would part.
    held = 0;
    StartRun(7);
    DriveUntilTheRunEnds(Pilot::ForTheGems, 40.0);
    std::vector<std::string> second;
    for (const LogEntry& e : log.entries()) second.push_back(e.text);
    EXPECT_EQ(gc->curruntGemCount, gems);
    EXPECT_EQ(gc->quarvelShashka, bonus);
    EXPECT_EQ(gc->curruntOvertakeCount, passes);
    EXPECT_EQ(first, second);
}

}  // namespace
