/*
 * Drives a car past one highway patch and checks what its lane gems and shoulder zone give:
 * counts, floating texts, sounds, log lines and spawned effects. A test spawns the patch some way
 * ahead and runs frames while the road carries it towards the car, then reads the run controller.
 * Lane gems add to curruntGemCount and zone bonuses to quarvelShashka, while the gem counter on
 * screen shows the two together. A second fixture instantiates the bonus effect directly, so its
 * number, its single payout and its lifetime are tested without any driving.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "run/CollectedGem.h"
#include "run/ContactFixture.h"
#include "run/MeshLabel.h"
#include "run/PowerUpController.h"
#include "run/Traffic_PickUps.h"
#include "run/Traffic_PickUps_Text.h"
#include "scenes/PickupSettings.h"
#include "scenes/PickupTemplates.h"

using namespace eng;

namespace {

namespace ps = pickup_settings;

// Stands in front of each zone message looked up in the log, with no space between the dashes and
// the words.
const std::string kDashes = "---------------------------";

// The highway patch: gem 0 rides the centre lane (x 0), gem 1 the left lane (x -4) further on,
// and the zone the right shoulder.
class PickUpsTest : public testing_support::ContactTest {
protected:
    // Gems and zone are found by their child order on the patch, so reordering the patch's
    // children makes these helpers return the wrong object.
    SceneObject* CentreGem(SceneObject* patch) { return patch->child(0); }
    SceneObject* Zone(SceneObject* patch) { return patch->child(2); }

    // Runs until `obj` is `behind` units behind the car (or `seconds` have passed).
    void RunUntilBehind(SceneObject* obj, float behind, double seconds = 4.0) {
        // The car counts as standing at z 0 and the road brings objects towards it, so z falls as
        // they pass. At 60 frames a second the default limit is 240 frames. Reaching the limit
        // ends the loop without a failure, so a caller has to check the outcome itself. A negative
        // `behind` would stop while the object is still ahead.
        for (int f = 0; f < static_cast<int>(seconds * 60) && obj->transform()->position().z > -behind; ++f) Frames(1);
    }
    // The tests run one frame after the spawn before asking for this, so that the gem's
    // first-frame setup is done.
    SceneObject* Text3D(SceneObject* gem) { return gem->GetComponent<PowerUpController>()->text3D; }
};

// Both positions are local to the patch, so the road's own movement during the frame does not show
// in the comparison. At 200 units ahead the gem is also far from being taken.
TEST_F(PickUpsTest, AGemPickUpFlattensAndShiftsItselfOnItsFirstFrame) {
    SceneObject* patch = SpawnPatch(200.f);
    // Placed off the ground on purpose: the pick-up puts itself back on its patch's floor.
    CentreGem(patch)->transform()->localPosition.y = 3.f;
    const Vec3 before = CentreGem(patch)->transform()->localPosition;
    Frames(1);
    const Vec3 after = CentreGem(patch)->transform()->localPosition;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, 0.f);
    // The shift may go either way along the road, so its size is checked and not its direction.
    EXPECT_LE(std::abs(after.z - before.z), PowerUpController::kShiftRange);
    ASSERT_NE(Text3D(CentreGem(patch)), nullptr);
    EXPECT_EQ(Text3D(CentreGem(patch)), CentreGem(patch)->child(0));
    EXPECT_FALSE(Text3D(CentreGem(patch))->activeSelf());
    EXPECT_EQ(Text3D(CentreGem(patch))->GetComponentInChildren<MeshLabel>(true)->text(), "+1");
}

// The loop value serves twice: as the quality level and as the expected number of feedback plays,
// 0 at quality 0 and 1 at quality 1. The count runs on between the rounds, so from zero the
// counter reads "1/10" and then "2/10".
TEST_F(PickUpsTest, AGemCountsShowsItsTextAndPlaysTheSoundAndFeedbackOnlyFromQualityOne) {
    for (int quality : {0, 1}) {
        profile->qualityLevel = quality;
        SoundManager* sound = profile->audioMgr;
        // Cleared so that the second round cannot pass on the clip the first one left behind.
        sound->sfxAudio->clip = nullptr;
        const int gems = gc->curruntGemCount;
        SceneObject* patch = SpawnPatch(30.f);
        Frames(1);
        SceneObject* gem = CentreGem(patch);
        auto* power = gem->GetComponent<PowerUpController>();
        // Stops on the frame that takes the gem, which makes the waits below count from the
        // pick-up; two seconds is the limit.
        for (int f = 0; f < 120 && gc->curruntGemCount == gems; ++f) Frames(1);
        EXPECT_EQ(gc->curruntGemCount, gems + 1) << quality;
        EXPECT_TRUE(Text3D(gem)->activeSelf()) << quality;
        EXPECT_EQ(sound->sfxAudio->clip, sound->pickUp_sfx) << quality;
        EXPECT_EQ(power->Feedback->playCount(), quality) << quality;
        EXPECT_EQ(gc->gemsCounter->text(), std::to_string(gems + 1) + "/10") << quality;
        EXPECT_TRUE(gem->GetComponent<CollectedGem>()->collected());
        EXPECT_FALSE(gem->GetComponent<MeshRenderer>()->enabled()) << "a taken gem is no longer drawn";

        // The text goes back after three seconds of game time, wherever it drifted.
        Seconds(2.8);
        EXPECT_TRUE(Text3D(gem)->activeSelf());
        EXPECT_GT(Text3D(gem)->transform()->localPosition.y, 0.f) << "it drifts up while shown";
        // 2.8 s and 0.3 s put the two checks on either side of the three-second mark.
        Seconds(0.3);
        EXPECT_FALSE(Text3D(gem)->activeSelf());
        EXPECT_EQ(Text3D(gem)->transform()->localPosition, Vec3(0.f));
        // Puts this round's patch out of play, so the next count can come from the new patch
        // alone.
        patch->SetActive(false);
    }
}

// The text is a child of the gem, and the gem rides on the moving patch, so without a correction
// the text would be carried off too. World positions are compared for that reason: x and z must
// hold while the gem moves more than 20 units, and y climbs by one second's worth of
// kGemLabelRise.
TEST_F(PickUpsTest, TheGemsTextHangsWhereTheGemWasTakenWhileTheRoadMovesOn) {
    SceneObject* patch = SpawnPatch(30.f);
    Frames(1);
    SceneObject* gem = CentreGem(patch);
    for (int f = 0; f < 120 && gc->curruntGemCount == 0; ++f) Frames(1);
    ASSERT_TRUE(Text3D(gem)->activeSelf());
    const Vec3 shownAt = Text3D(gem)->transform()->position();
    const float gemZ = gem->transform()->position().z;
    Seconds(1.0);
    const Vec3 now = Text3D(gem)->transform()->position();
    EXPECT_LT(gem->transform()->position().z, gemZ - 20.f) << "the gem rode on with its patch";
    EXPECT_NEAR(now.x, shownAt.x, 1e-3f);
    EXPECT_NEAR(now.z, shownAt.z, 1e-3f);
    EXPECT_NEAR(now.y, shownAt.y + ps::kGemLabelRise * 1.f, 0.1f) << "rising";
}

TEST_F(PickUpsTest, ATakenGemIsDrawnAgainOnceItHasGoneByForTheNextRound) {
    SceneObject* patch = SpawnPatch(30.f);
    Frames(1);
    SceneObject* gem = CentreGem(patch);
    RunUntilBehind(gem, 2.f);
    ASSERT_EQ(gc->curruntGemCount, 1);
    EXPECT_FALSE(gem->GetComponent<MeshRenderer>()->enabled());
    // The constant is a z position, so negating it turns it into a distance behind the car. With
    // the extra unit the run stops once z is at or below the constant minus 1, just past the point
    // where the gem is drawn again.
    RunUntilBehind(gem, -ps::kGemShowAgainBehindZ + 1.f);
    EXPECT_TRUE(gem->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(gem->GetComponent<CollectedGem>()->collected());
    // Recycled to the far end, the patch brings it round again and it counts again.
    for (int f = 0; f < 150 && gem->transform()->position().z < 100.f; ++f) Frames(1);
    ASSERT_GT(gem->transform()->position().z, 100.f) << "recycled";
    // Brings the recycled patch close again instead of driving the whole way to it.
    patch->transform()->localPosition.z = 30.f;
    RunUntilBehind(gem, 2.f);
    EXPECT_EQ(gc->curruntGemCount, 2);
}

// Two bodies with another tag take the car's place, one in the path of the centre gem and one in
// the path of the zone. Neither may cause a count, a bonus or an effect.
TEST_F(PickUpsTest, OnlyThePlayerTakesAGem) {
    car->object()->GetComponent<Collider>()->SetEnabled(false);
    SceneObject* patch = SpawnPatch(30.f);
    // Stand-ins through the centre gem and through the zone.
    for (float x : {0.f, Zone(patch)->transform()->localPosition.x}) {
        SceneObject* body = world().CreateObject("StandIn");
        body->tag = "hurdle";
        body->AddComponent<Collider>()->size = Vec3(1.9f, 1.4f, 4.3f);
        body->transform()->localPosition.x = x;
    }
    Frames(1);
    RunUntilBehind(patch, 40.f);
    EXPECT_EQ(gc->curruntGemCount, 0);
    EXPECT_EQ(gc->quarvelShashka, 0);
    EXPECT_FALSE(Zone(patch)->GetComponent<Traffic_PickUps>()->enterInTrigger);
    EXPECT_EQ(Count("PickUpEffect"), 0);
    EXPECT_TRUE(CentreGem(patch)->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(PickUpsTest, DrivingThroughAZoneSpawnsOneEffectOnEntryAndOneOnExit) {
    SceneObject* patch = SpawnPatch(30.f);
    SceneObject* zone = Zone(patch);
    // The zone is on the shoulder: out of reach from the asphalt, reached with the wheels off it.
    car->transform()->localPosition.x = 5.9f;
    Frames(1);
    ASSERT_TRUE(car->isInLimit);
    for (int f = 0; f < 120; ++f) Frames(1);
    EXPECT_FALSE(zone->GetComponent<Traffic_PickUps>()->enterInTrigger) << "not from the asphalt";
    EXPECT_EQ(Count("PickUpEffect"), 0);
    // The same patch is put back in front of the car for the second pass.
    patch->transform()->localPosition.z = 30.f;
    car->transform()->localPosition.x = 6.2f;
    Frames(1);
    EXPECT_FALSE(car->isInLimit);
    // Leaves the loop on the frame of the first effect, before the exit can add the second.
    for (int f = 0; f < 120 && Count("PickUpEffect") == 0; ++f) Frames(1);
    ASSERT_EQ(Count("PickUpEffect"), 1);
    EXPECT_TRUE(zone->GetComponent<Traffic_PickUps>()->enterInTrigger);
    EXPECT_EQ(log.Count(kDashes + "player trigger Enter here!True"), 1);
    EXPECT_EQ(log.Count(kDashes + "Pickup Function called!"), 1);
    // Called before the entry line is written.
    EXPECT_LT(log.IndexOf(kDashes + "Pickup Function called!"), log.IndexOf(kDashes + "player trigger Enter here!True"));

    for (int f = 0; f < 60 && Count("PickUpEffect") == 1; ++f) Frames(1);
    ASSERT_EQ(Count("PickUpEffect"), 2);
    EXPECT_EQ(log.Count(kDashes + "player trigger Exit here!"), 1);
    EXPECT_EQ(log.Count(kDashes + "Pickup Function called!"), 2);
    // The zone's place on its patch, ten up, as a place in the world; turned no way; no parent.
    const Vec3 at = zone->transform()->localPosition + Vec3(0.f, 10.f, 0.f);
    for (const auto& o : world().objects()) {
        // Only the effects in play: the scene keeps hidden copies ready for later contacts.
        if (o->name != "PickUpEffect" || !o->activeInHierarchy()) continue;
        // Exact equality works although the road has moved on: the expected place comes from the
        // zone's local position, which the patch's movement does not change.
        EXPECT_EQ(o->transform()->position(), at);
        EXPECT_EQ(o->transform()->localEulerAngles, Vec3(0.f));
        EXPECT_EQ(o->parentObject(), nullptr);
    }
    // Two effects have each paid one bonus; with bonuses of 2 to 5, as the tests below expect, the
    // sum lies between 4 and 10.
    EXPECT_GE(gc->quarvelShashka, 2 * Traffic_PickUps_Text::kMinBonus);
    EXPECT_LE(gc->quarvelShashka, 2 * Traffic_PickUps_Text::kMaxBonus);

    Seconds(1.1);
    EXPECT_EQ(Count("PickUpEffect"), 0) << "each effect is gone a second after it came";
    EXPECT_EQ(Count("BonusText"), 0);
}

// Works on the effect alone. Its first child carries the text component, and the number label is
// the second child of that.
class BonusTextTest : public testing_support::ContactTest {
protected:
    // The bonus is paid during the instantiation itself, so tests may read quarvelShashka straight
    // after this call, before any frame.
    SceneObject* Spawn() { return world().Instantiate(scenes::Pickups().bonusEffect, Vec3(0.f, 10.f, 12.f), Quat(1, 0, 0, 0)); }
    MeshLabel* Number(SceneObject* effect) { return effect->child(0)->child(1)->GetComponent<MeshLabel>(); }
};

TEST_F(BonusTextTest, TheCounterShowsItsNumberAtOnceWhileTheWinWaitsForTheNextPickUp) {
    // Enough bonus for the whole mission: the counter reads it, the run goes on.
    profile->missionGems = 2;
    profile->missionOvertakes = 0;
    // The run controller keeps its own target beside the profile's, so both are set to 2.
    gc->totalCollectableItems = 2.f;
    SceneObject* effect = Spawn();
    const int bonus = gc->quarvelShashka;
    EXPECT_GE(bonus, 2);
    EXPECT_LE(bonus, 5);
    EXPECT_EQ(Number(effect)->text(), std::to_string(bonus));
    EXPECT_EQ(gc->gemsCounter->text(), std::to_string(bonus) + "/2");
    // Frames alone must not settle the win, even though the bonus already covers the mission.
    Frames(2);
    EXPECT_EQ(gc->runEnd(), GameController::RunEnd::None);
    EXPECT_FALSE(gc->winner_Panel->activeSelf());
    // Counting one gem and refreshing the display is what ends the run. With a bonus of 3 the
    // counter goes from "3/2" to "4/2", and the win comes with that refresh.
    gc->curruntGemCount += 1;
    gc->UpdateGameplayUI();
    EXPECT_EQ(gc->gemsCounter->text(), std::to_string(bonus + 1) + "/2");
    EXPECT_EQ(gc->runEnd(), GameController::RunEnd::Won);
}

// If the four numbers are equally likely, the chance that a given one is missing from 200 draws is
// about 1 in 10^25, so a failure points to the range and not to bad luck.
TEST_F(BonusTextTest, EveryBonusFromTwoToFiveComesUp) {
    int seen[6] = {};
    for (int i = 0; i < 200; ++i) {
        const int before = gc->quarvelShashka;
        SceneObject* effect = Spawn();
        const int bonus = gc->quarvelShashka - before;
        // These checks abort the test because the bonus is used as an index into `seen`, whose
        // slots run from 0 to 5.
        ASSERT_GE(bonus, 2);
        ASSERT_LE(bonus, 5);
        ++seen[bonus];
        world().Destroy(effect);
        Frames(1);
    }
    for (int b = 2; b <= 5; ++b) EXPECT_GT(seen[b], 0) << b;
}

// Each hide and show draws a fresh number for the label, while the total stays at what the first
// showing paid. The label can therefore differ from the amount added.
TEST_F(BonusTextTest, ShowingItAgainDrawsANewNumberButAddsNothing) {
    SceneObject* effect = Spawn();
    const int bonus = gc->quarvelShashka;
    SceneObject* text = effect->child(0);
    for (int i = 0; i < 20; ++i) {
        text->SetActive(false);
        text->SetActive(true);
        EXPECT_EQ(gc->quarvelShashka, bonus);
        const int shown = std::stoi(Number(effect)->text());
        EXPECT_GE(shown, 2);
        EXPECT_LE(shown, 5);
    }
    EXPECT_TRUE(text->GetComponent<Traffic_PickUps_Text>()->once);
}

// Game time adds up to 0.5 + 0.45 = 0.95 s at the last check that finds the effect and 1.05 s when
// it must be gone. The three paused seconds would have ended it long before if they counted.
TEST_F(BonusTextTest, TakesItsEffectAwayAfterOneSecondOfGameTimeAndStandsStillWhilePaused) {
    SceneObject* effect = Spawn();
    Seconds(0.5);
    gc->ChangeScreens("pause");
    Seconds(3.0);
    EXPECT_EQ(Count("PickUpEffect"), 1) << "paused: the deferred call waits";
    EXPECT_EQ(Count("BonusText"), 1);
    gc->ChangeScreens("game");
    Seconds(0.45);
    EXPECT_EQ(Count("PickUpEffect"), 1);
    Seconds(0.1);
    EXPECT_EQ(Count("PickUpEffect"), 0);
    EXPECT_EQ(Count("BonusText"), 0) << "and the text goes with it";
    (void)effect;
}

TEST_F(PickUpsTest, AGemsTextStaysWhileTheRunIsPaused) {
    SceneObject* patch = SpawnPatch(30.f);
    Frames(1);
    SceneObject* gem = CentreGem(patch);
    for (int f = 0; f < 120 && gc->curruntGemCount == 0; ++f) Frames(1);
    ASSERT_TRUE(Text3D(gem)->activeSelf());
    gc->ChangeScreens("pause");
    // Longer than the text's three seconds, so a timer running on through the pause would have
    // hidden it.
    Seconds(5.0);
    EXPECT_TRUE(Text3D(gem)->activeSelf());
    gc->ChangeScreens("game");
    Seconds(3.0);
    EXPECT_FALSE(Text3D(gem)->activeSelf());
}

}  // namespace
