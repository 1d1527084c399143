/*
 * Checks what the three triggers carried by a traffic car do when the player's car meets them. A
 * test spawns a traffic car ahead, either at PassX for a close pass or in the player's line for a
 * hit, and steps frames while it comes closer. The outcome is read from the controller's overtake
 * count and armour, the floating gem, the haptic pulses and the sound. Cars that have done their
 * part are switched off, so that they cannot count again in the next round.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "audio/SoundManager.h"
#include "run/ContactFixture.h"
#include "run/HurdleDetector.h"
#include "scenes/TrackSettings.h"

using namespace eng;

namespace {

// Adds the driving and trigger helpers these tests share. Children 0 to 2 of a traffic car are
// taken to be its triggers.
class HurdleDetectorTest : public testing_support::ContactTest {
protected:
    // Runs until the traffic car has gone by the player car (or `seconds` have passed).
    void DriveBy(SceneObject* traffic, double seconds = 2.5) {
        // Seconds become frames at 60 a second, so the default 2.5 allows 150. The limit also ends
        // the loop when the car never gets past z -12, for example because time has been stopped.
        for (int f = 0; f < static_cast<int>(seconds * 60) && traffic->transform()->position().z > -12.f; ++f) Frames(1);
    }
    // Out of the way for good. Not destroyed: a recycled car may be the generator's far end.
    void Retire(SceneObject* traffic) { traffic->SetActive(false); }
    // Not the opposite of AnyTriggerShown: with one trigger hidden this is false while the other
    // is still true. Use this one to show that nothing was hidden, and the other to show that
    // everything was.
    bool AllTriggersShown(SceneObject* traffic) {
        return traffic->child(0)->activeSelf() && traffic->child(1)->activeSelf() && traffic->child(2)->activeSelf();
    }
    bool AnyTriggerShown(SceneObject* traffic) {
        return traffic->child(0)->activeSelf() || traffic->child(1)->activeSelf() || traffic->child(2)->activeSelf();
    }
};

// Children 0 and 1 are the pass triggers and child 2 is the hurdle. The car is put 200 away so
// that it touches nothing in the single frame its triggers get to set themselves up.
TEST_F(HurdleDetectorTest, TakesItsKindFromItsTagAndItsRunnerFromItsParent) {
    SceneObject* traffic = SpawnTraffic(0.f, 200.f);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        auto* d = traffic->child(i)->GetComponent<HurdleDetector>();
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->isHurdle, i == 2) << i;
        EXPECT_EQ(d->lr, traffic->GetComponent<Level_Runner>());
        EXPECT_NE(d->floatingGem, nullptr);
    }
}

TEST_F(HurdleDetectorTest, OnlyThePlayersBodyTriggersAnything) {
    // The player's own body steps aside; a stand-in body takes its place with each tag.
    car->object()->GetComponent<Collider>()->SetEnabled(false);
    struct Case {
        const char* tag;
        bool counts;
    };
    // The tag has to match in case as well: "player" does nothing and only "Player" counts.
    for (const Case c : {Case{"Untagged", false}, Case{"player", false}, Case{"hurdle", false}, Case{"hPass", false},
                         Case{"Player", true}}) {
        SceneObject* body = world().CreateObject("StandIn");
        body->tag = c.tag;
        auto* col = body->AddComponent<Collider>();
        col->size = Vec3(1.9f, 1.4f, 4.3f);
        col->center = Vec3(0.f, 0.7f, 0.f);
        // The counters run on from case to case, so each case is measured against its own starting
        // values.
        const int overtakes = gc->curruntOvertakeCount;
        const float armour = gc->curruntArmour;
        SceneObject* pass = SpawnTraffic(PassX(), 20.f);
        DriveBy(pass);
        SceneObject* hit = SpawnTraffic(0.f, 20.f);
        DriveBy(hit);
        EXPECT_EQ(gc->curruntOvertakeCount, overtakes + (c.counts ? 1 : 0)) << c.tag;
        EXPECT_FLOAT_EQ(gc->curruntArmour, armour - (c.counts ? gc->armourStrength : 0.f)) << c.tag;
        // Hidden triggers are the mark of a counted hit, so a body with another tag must leave all
        // three showing.
        EXPECT_EQ(AllTriggersShown(hit), !c.counts) << c.tag;
        world().Destroy(body);
        Retire(pass);
        Retire(hit);
        Frames(60);  // floating gems fly off
    }
}

// Five passes against a target of three: the count stops at 3, while the gem, the car's feedback
// and its Success pulse come every time.
TEST_F(HurdleDetectorTest, AClosePassCountsWhileTheTargetIsOpenButAlwaysShowsAndPulses) {
    SoundManager* sound = profile->audioMgr;
    ASSERT_EQ(profile->missionOvertakes, 3);
    for (int pass = 1; pass <= 5; ++pass) {
        const int feedback = car->passFeedback->playCount();
        const std::size_t pulses = Pulses().size();
        // Cleared so that a clip found afterwards must have been set by this pass and not by the
        // one before.
        sound->sfxAudio->clip = nullptr;
        SceneObject* traffic = SpawnTraffic(PassX(), 20.f);
        for (int f = 0; f < 150 && Count("FloatingGem") == 0; ++f) Frames(1);
        EXPECT_EQ(Count("FloatingGem"), 1) << pass;
        EXPECT_EQ(gc->curruntOvertakeCount, std::min(pass, 3)) << pass;
        EXPECT_EQ(car->passFeedback->playCount(), feedback + 1) << pass;
        ASSERT_GT(Pulses().size(), pulses);
        // The old size is the index of the first new pulse, so Success comes before any soft pulse
        // of the same pass. The size check above has to stop the test first if nothing was added.
        EXPECT_EQ(Pulses()[pulses], HapticKind::Success);
        // "overtake" (with its soft pulse) only while an overtake is still wanted; past that a
        // pass is heard only as a chain's whoosh, raised above the recorded pitch.
        const bool softPulse =
            std::find(Pulses().begin() + static_cast<std::ptrdiff_t>(pulses), Pulses().end(), HapticKind::SoftImpact) !=
            Pulses().end();
        EXPECT_EQ(softPulse, pass <= 3) << pass;
        if (pass <= 3) EXPECT_EQ(sound->sfxAudio->clip, sound->closePass_sfx) << pass;
        else if (sound->sfxAudio->clip == sound->closePass_sfx) EXPECT_GT(sound->sfxAudio->pitch, 1.f) << pass;
        EXPECT_TRUE(AllTriggersShown(traffic)) << "a pass leaves the triggers as they are";
        DriveBy(traffic);
        Retire(traffic);
        Frames(60);
        EXPECT_EQ(Count("FloatingGem"), 0) << "the floating gem takes itself away after its flight";
    }
    EXPECT_EQ(gc->overtakeCounter->text(), "3 / 3");
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "passes alone never win";
}

// Without a parent the gem is not carried along by the traffic car, nor hidden when that car is
// switched off.
TEST_F(HurdleDetectorTest, TheFloatingGemTakesTheTemplatesPlaceAndNoParent) {
    SceneObject* traffic = SpawnTraffic(PassX(), 20.f);
    for (int f = 0; f < 150 && Count("FloatingGem") == 0; ++f) Frames(1);
    SceneObject* gem = world().Find("FloatingGem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->parentObject(), nullptr);
    EXPECT_NE(gem->parentObject(), traffic);
    EXPECT_LT(gem->transform()->position().z, 10.f) << "over the road by the car, not by the traffic car";
}

TEST_F(HurdleDetectorTest, AHitHidesAllThreeTriggersUntilTheCarIsRecycled) {
    // The kind is fixed because PassX depends on it, and the same car is later moved to its pass
    // distance twice.
    const int kind = 0;
    SceneObject* traffic = SpawnTraffic(0.f, 20.f, kind);
    for (int f = 0; f < 150 && gc->curruntArmour == 1.f; ++f) Frames(1);
    // A quarter is lost: (1 - 0.25) / 3 = 0.25 for the mission armour of 0.25.
    EXPECT_FLOAT_EQ(gc->curruntArmour, 0.75f);
    EXPECT_FALSE(AnyTriggerShown(traffic));
    EXPECT_EQ(Count("FloatingGem"), 0) << "a hit brings no gem";

    // Sliding along its side now counts nothing.
    traffic->transform()->localPosition.x = PassX(kind);
    DriveBy(traffic);
    EXPECT_EQ(gc->curruntOvertakeCount, 0);
    EXPECT_FLOAT_EQ(gc->curruntArmour, 0.75f);

    // Dealt back to the far end, it counts again.
    for (int f = 0; f < 120 && traffic->transform()->position().z < 50.f; ++f) Frames(1);
    // A z above 50 can only come from recycling, since the car was spawned at 20 and drives
    // towards the player.
    ASSERT_GT(traffic->transform()->position().z, 50.f) << "recycled";
    EXPECT_TRUE(AllTriggersShown(traffic));
    // Brought back near the player in the pass position, which saves waiting for the whole
    // approach.
    traffic->transform()->localPosition = Vec3(PassX(kind), 0.f, 20.f);
    DriveBy(traffic);
    EXPECT_EQ(gc->curruntOvertakeCount, 1);
}

TEST_F(HurdleDetectorTest, ACrashAnywhereAcrossTheCarIsNeverAlsoAPass) {
    for (int kind = 0; kind < content::kTrafficKinds; ++kind) {
        // The sideways distance at which the two bodies just touch: half the traffic car's width
        // plus 0.95 for half the player's. A car 2.0 wide gives 1.95, so a share of 0.98 puts it
        // at 1.911, a graze of about 0.04.
        const float reach = content::DimsOf(static_cast<content::TrafficKind>(kind)).width * 0.5f + 0.95f;
        for (float share : {0.f, 0.5f, 0.9f, 0.98f, -0.98f}) {
            // Refilled for every try; otherwise the fourth hit would empty the armour and end the
            // run in the middle of the loops.
            gc->curruntArmour = 1.f;
            SceneObject* traffic = SpawnTraffic(share * reach, 30.f, kind);
            DriveBy(traffic);
            Retire(traffic);
            EXPECT_FLOAT_EQ(gc->curruntArmour, 1.f - gc->armourStrength) << kind << " at " << share;
            EXPECT_EQ(gc->curruntOvertakeCount, 0) << kind << " at " << share;
        }
    }
}

// The reverse of a crash: the pass is complete before the car is moved into the player's line, so
// one car rightly gives an overtake and a hit.
TEST_F(HurdleDetectorTest, ThePassThenTheHitOfOneCarCountBoth) {
    SceneObject* traffic = SpawnTraffic(PassX(), 20.f);
    for (int f = 0; f < 150 && gc->curruntOvertakeCount == 0; ++f) Frames(1);
    ASSERT_EQ(gc->curruntOvertakeCount, 1);
    traffic->transform()->localPosition.x = 0.f;
    Frames(3);
    EXPECT_FLOAT_EQ(gc->curruntArmour, 0.75f);
    EXPECT_FALSE(AnyTriggerShown(traffic));
}

// At 0.25 a hit the armour goes 0.75, 0.5, 0.25, 0, so the fail line may appear after the fourth
// car and not before.
TEST_F(HurdleDetectorTest, TheFourthHitFailsTheRunThroughTheArmour) {
    ASSERT_FLOAT_EQ(profile->missionArmour, 0.25f);
    for (int hit = 1; hit <= 4; ++hit) {
        SceneObject* traffic = SpawnTraffic(0.f, 20.f);
        DriveBy(traffic);
        Retire(traffic);
        EXPECT_EQ(log.Count("+++++++++++++++++++++++++++++++++++++inter fail ad call"), hit == 4 ? 1 : 0) << hit;
    }
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(gc->failed_Panel->activeSelf());
    EXPECT_TRUE(car->isGameOver);
}

// A hit reads as a hit: the struck car is knocked aside, away from the player car, and the two
// bodies overlap for no more than a few frames, wherever across the car the hit lands.
TEST_F(HurdleDetectorTest, AStruckCarIsKnockedClearOfThePlayerCarWithinAFewFrames) {
    const content::TrafficDims d = content::DimsOf(static_cast<content::TrafficKind>(0));
    const Vec3 player = track_settings::playerColliderSize;
    for (float x : {0.f, 0.6f, -0.6f, 1.4f, -1.5f}) {
        // A hit is recognised below by armour under 1, so the bar has to be full before each car.
        gc->curruntArmour = 1.f;
        SceneObject* traffic = SpawnTraffic(x, 30.f);
        int overlapping = 0;
        float hitX = 0.f;
        bool hit = false;
        // Stepped here rather than through DriveBy because the overlap has to be measured on every
        // frame.
        for (int f = 0; f < 150 && traffic->transform()->position().z > -12.f; ++f) {
            Frames(1);
            if (!hit && gc->curruntArmour < 1.f) {
                // Latched on the first frame of the hit, so hitX keeps the place where the knock
                // began.
                hit = true;
                hitX = traffic->transform()->position().x;
            }
            const Vec3 t = traffic->transform()->position(), c = car->transform()->position();
            // Seen from above, two boxes overlap when their centres are closer than half the
            // summed sizes on both x and z; being apart on one axis is enough to be clear.
            const bool overlap = std::fabs(t.x - c.x) < (d.width + player.x) * 0.5f &&
                                 std::fabs(t.z - c.z) < (d.length + player.z) * 0.5f;
            // Adds 1 for a frame with overlap from the hit onwards; frames before the hit add 0.
            overlapping += hit && overlap;
        }
        ASSERT_TRUE(hit) << x;
        EXPECT_LE(overlapping, 5) << "frames the two cars overlapped after a hit at " << x;
        const float moved = traffic->transform()->position().x - hitX;
        EXPECT_GT(std::fabs(moved), 2.f) << x;
        // The direction follows the side that was struck, and a car dead centre, as in the 0 case,
        // counts as being on the right and must go that way.
        EXPECT_EQ(moved > 0.f, hitX >= car->transform()->position().x) << "away from the player car, at " << x;
        Retire(traffic);
    }
}

}  // namespace
