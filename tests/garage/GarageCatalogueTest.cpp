/*
 * Drives the garage's car catalogue inside the loaded scene and checks what the player sees, hears
 * and pays. A purchase runs in a fixed order: choosing a category, choosing a locked car, which
 * opens the offer, then pressing its unlock button, which swaps the offer for the result. The
 * tests read the outcome from the shared profile, the preferences, the log and the last sound, so
 * they reset those they depend on just before the step under test. Two further fixtures repeat the
 * purchase with an adverts manager alive and with a preferences store on disk that refuses a
 * write.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "ads/AdsManager.h"
#include "garage/GarageSceneFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/CarTemplates.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Contrast ratio of two opaque colours as readability guidelines measure it (1 to 21).
double Contrast(Color a, Color b) {
    // Each channel is turned from its gamma-coded value into linear light before weighting. The
    // weights add up to 1, so black gives 0 and white gives 1.
    auto luminance = [](Color c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    // The lighter colour always goes on top, so the order of the arguments does not matter. White
    // on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class GarageCatalogueTest : public testing_support::GarageSceneTest {
protected:
    // The "pp" key is written before Start so that it is already in place when the scene starts.
    void SetUp() override {
        Load();
        Prefs::SetInt("pp", 1);
        Start();
        Frames(1);  // the start-up car's copy settles as the turntable's only child
    }
    // The offer and the result are found by their place among the panel's children, so reordering
    // those children in the scene breaks these helpers and the tests that spell out the same
    // indices.
    SceneObject* offer() { return garage->unlockCarPanel->child(1); }
    SceneObject* result() { return garage->unlockCarPanel->child(2); }
    Button* UnlockButton() { return offer()->child(1)->GetComponent<Button>(); }
    std::string Title() { return TextAt(result(), {0, 0})->text(); }
    std::string Body() { return TextAt(result(), {1})->text(); }
    // Valid for 0 to 3 only, the four ordinary car buttons; the test-drive buttons are not reached
    // through here.
    Button* CarButton(int i) {
        Button* b[4] = {garage->c1Button, garage->c2Button, garage->c3Button, garage->c4Button};
        return b[i];
    }
    // An empty turntable gives an empty name, so a test that expects a car fails on the comparison
    // instead of following a null pointer.
    std::string CarName() {
        SceneObject* car = ShownCar();
        return car ? car->name : "";
    }
    // A copy of the three fill amounts at one moment, so that figures read before a selection can
    // be compared with those read after it.
    struct Bars {
        float armour, health, speed;
    };
    Bars ReadBars() { return {garage->armourBar->fillAmount, garage->healthBar->fillAmount, garage->SpeedBar->fillAmount}; }
};

TEST_F(GarageCatalogueTest, TheFirstCarOfACategoryIsShownWithoutReadingItsKey) {
    for (int c = 0; c < 4; ++c) {
        // Even a damaged key does not matter for car 0.
        Prefs::SetString(car_unlock::Key(c, 0), "broken");
        // Cleared on every pass, so a lock check logged for an earlier category cannot fail this
        // one.
        log.Clear();
        garage->Btn_CarCatagorySelection(c);
        Frames(1);
        EXPECT_FALSE(log.ContainsPrefix("Checking Car Lock: ")) << c;
        EXPECT_EQ(CarName(), scenes::Cars().category[c][0].name) << c;
        EXPECT_EQ(LiveTurntableChildren(), 1);
        EXPECT_EQ(profile->catID, c);
        EXPECT_EQ(profile->carID, 0);
    }
}

TEST_F(GarageCatalogueTest, ALockedCarOpensTheOfferAndLeavesTheTurntableAndArmour) {
    garage->Btn_CarCatagorySelection(1);
    Frames(1);
    const std::string before = CarName();
    // A marker value: car index 2 draws its armour from 0.3 to 0.6 (see the slot ranges further
    // down), so 0.123 can survive only if the selection leaves the armour alone.
    profile->missionArmour = 0.123f;
    profile->totalGemCount = 1500;
    ForgetSound();
    garage->Btn_CarIDSelection(2);
    Frames(1);
    EXPECT_EQ(CarName(), before);
    EXPECT_FLOAT_EQ(profile->missionArmour, 0.123f);
    // The chosen index moves to the locked car even though the turntable still shows the previous
    // one, so the two can differ while an offer is open.
    EXPECT_EQ(profile->carID, 2);
    EXPECT_EQ(LastSound(), "fail");
    EXPECT_TRUE(log.Contains("Checking Car Lock: 1, Car ID: 2"));
    EXPECT_TRUE(log.Contains("Car is Locked!"));
    EXPECT_TRUE(Shown(garage->unlockCarPanel));
    EXPECT_TRUE(Shown(offer()));
    EXPECT_FALSE(Shown(result()));
    EXPECT_FALSE(Shown(garage->mainMenuPanel));
    // The whole text is compared, colour tags included. The price has to agree with the third
    // label of category 1, and the gem count is written with a thousands separator.
    EXPECT_EQ(TextAt(offer(), {0})->text(),
              "This <color=yellow>" + scenes::Cars().category[1][2].name +
                  "</color> car is Locked at this time.\nYou need <color=red>700</color> "
                  "GEMS to Unlock this best Experiance!!\n <color=lime>Your Gems Count: </color>1,500");
}

TEST_F(GarageCatalogueTest, TheOfferNamesAndShowsTheCarItOffers) {
    for (int c = 0; c < 4; ++c) {
        std::set<std::string> names;
        garage->Btn_CarCatagorySelection(c);
        for (int i = 1; i < 4; ++i) {
            garage->Btn_CarIDSelection(i);
            const std::string text = TextAt(offer(), {0})->text();
            // Cuts out the first coloured run: it starts 7 characters after the start of
            // "yellow>", the length of that tag end, and stops at the first closing tag, hence the
            // same 7 taken off the length.
            const std::string name = text.substr(text.find("yellow>") + 7, text.find("</color>") - text.find("yellow>") - 7);
            EXPECT_EQ(name, scenes::Cars().category[c][i].name) << c << "/" << i;
            names.insert(name);
            Image* picture = garage->unlockCarPicture;
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->isActiveAndEnabled());
            const std::vector<const Picture*>* sprites[4] = {&garage->c1Sprites, &garage->c2Sprites, &garage->c3Sprites,
                                                             &garage->c4Sprites};
            EXPECT_EQ(picture->sprite, (*sprites[c])[i]) << "the picture on the car's own button, " << c << "/" << i;
            garage->ChangeScreen("main");
        }
        // A set drops duplicates, so three entries from three cars means that no two share a name.
        EXPECT_EQ(names.size(), 3u) << "the cars of category " << c << " share a name";
    }
}

TEST_F(GarageCatalogueTest, UnlockingNeedsMoreGemsThanThePrice) {
    struct Case {
        int gems;
        bool unlocks;
        int gemsAfter;
    };
    // The car costs 100. Holding exactly 100 is refused, 101 leaves 1 and 5000 leaves 4900, which
    // pins the comparison as strictly greater.
    for (const Case& c : {Case{100, false, 100}, Case{101, true, 1}, Case{5000, true, 4900}}) {
        // Locks the car again. Without this the 5000 case would find it already bought by the 101
        // case and there would be no offer to press.
        Prefs::DeleteKey("car01");
        garage->Btn_CarCatagorySelection(0);
        profile->totalGemCount = c.gems;
        garage->Btn_CarIDSelection(1);
        ForgetSound();
        UnlockButton()->Click();
        EXPECT_FALSE(Shown(offer()));
        EXPECT_TRUE(Shown(result()));
        EXPECT_EQ(profile->totalGemCount, c.gemsAfter) << c.gems;
        // Only 4900 reaches the thousands, so one literal with a separator is enough; 1 and 100
        // print as they are.
        const std::string count = c.gemsAfter >= 1000 ? "4,900" : std::to_string(c.gemsAfter);
        if (c.unlocks) {
            // The stored value is the key's own two digits, category then car, followed by 1:
            // car01 holds 011, car02 holds 021 and car21 holds 211.
            EXPECT_EQ(Prefs::GetString("car01"), "011");
            EXPECT_EQ(Title(), "<color=cyan>Congratulations</color>");
            EXPECT_EQ(Body(), "You've unlocked the Amazing <color=yellow>\n" + scenes::Cars().category[0][1].name +
                                  "</color>\n<color=lime>Your Gems Count: </color>" + count);
            EXPECT_GE(Contrast(At(result(), {0})->GetComponent<Image>()->color, Color{0.f, 1.f, 1.f, 1.f}), 4.5)
                << "a cyan title must stand out on its plate";
            EXPECT_EQ(LastSound(), "success");
            EXPECT_TRUE(log.Contains("Car Successfully Unlocked: 100 : car01 : 011"));
            // The saved record must already hold the reduced count, not just the profile in
            // memory.
            EXPECT_NE(Prefs::GetString("QuarvelStudio.kvq").find("\"totalGemCount_SR\":" + std::to_string(c.gemsAfter)),
                      std::string::npos);
        } else {
            EXPECT_FALSE(Prefs::HasKey("car01"));
            EXPECT_EQ(Title(), "<color=red>Failed</color>");
            EXPECT_EQ(Body(), "You don't have enough GEMS to this.\n<color=lime>Your Gems Count: </color>100");
            EXPECT_GE(Contrast(At(result(), {0})->GetComponent<Image>()->color, Color{1.f, 0.f, 0.f, 1.f}), 4.5)
                << "a red title must stand out on its plate";
            EXPECT_EQ(LastSound(), "fail");
        }
    }
}

// After an unlock the top bar shows what is left and the turntable the car just bought.
TEST_F(GarageCatalogueTest, AnUnlockShowsTheNewGemCountAndTheCar) {
    garage->Btn_CarCatagorySelection(2);
    Frames(1);
    const std::string before = CarName();
    profile->totalGemCount = 2500;
    garage->ChangeScreen("main");
    garage->Btn_CarIDSelection(2);
    UnlockButton()->Click();
    Frames(1);
    // The third car of category 2 costs 2000, so 2500 leaves 500, and the top bar must show it
    // without another change of screen.
    EXPECT_EQ(profile->totalGemCount, 500);
    EXPECT_EQ(garage->txtGemCounter->text(), "500");
    EXPECT_NE(CarName(), before);
    EXPECT_EQ(CarName(), scenes::Cars().category[2][2].name);
    // Buying the car also makes its armour the mission's armour, which merely opening an offer
    // does not do.
    EXPECT_FLOAT_EQ(profile->missionArmour, ReadBars().armour);
    EXPECT_EQ(LastSound(), "success");
}

TEST_F(GarageCatalogueTest, OnlyTheLatestOfferIsCharged) {
    garage->Btn_CarCatagorySelection(0);
    profile->totalGemCount = 350;
    garage->Btn_CarIDSelection(3);  // 300 gems
    garage->ChangeScreen("main");
    garage->Btn_CarIDSelection(1);  // 100 gems
    // Each new offer must replace the button's handler. If the abandoned 300-gem offer were still
    // bound, one press would run both purchases.
    ASSERT_EQ(UnlockButton()->onClick.size(), 1u);
    UnlockButton()->Click();
    EXPECT_EQ(profile->totalGemCount, 250);
    EXPECT_EQ(Prefs::GetString("car01"), "011");
    EXPECT_FALSE(Prefs::HasKey("car03"));
}

TEST_F(GarageCatalogueTest, LockIconAndPriceTagFollowTheUnlockKeys) {
    garage->Btn_CarCatagorySelection(2);
    for (int i = 0; i < 4; ++i) {
        // Children 1 and 2 of a car button are its lock icon and price tag; both are hidden on the
        // first car, which is never for sale.
        EXPECT_EQ(Shown(CarButton(i)->object()->child(1)), i != 0) << i;
        EXPECT_EQ(Shown(CarButton(i)->object()->child(2)), i != 0) << i;
    }
    profile->totalGemCount = 2500;
    // A refused purchase takes no gems, so the full 2500 is still there for the 2000-gem car and
    // 500 remain.
    garage->Btn_CarIDSelection(3);  // 3000: refused, icons stay
    UnlockButton()->Click();
    EXPECT_TRUE(Shown(CarButton(3)->object()->child(1)));
    garage->Btn_CarIDSelection(2);  // 2000
    UnlockButton()->Click();
    EXPECT_FALSE(Shown(CarButton(2)->object()->child(1)));
    EXPECT_FALSE(Shown(CarButton(2)->object()->child(2)));
    EXPECT_EQ(profile->totalGemCount, 500);

    // Only the exact unlocked value counts.
    for (const char* text : {"21", "2111", " 211", "212", ""}) {
        // The category is chosen again after every write so that the icons are set from the new
        // text. The samples are cut short, too long, led by a space, wrong in the last digit, and
        // empty.
        Prefs::SetString("car21", text);
        garage->Btn_CarCatagorySelection(2);
        EXPECT_TRUE(Shown(CarButton(1)->object()->child(1))) << '"' << text << '"';
    }
    Prefs::SetString("car21", "211");
    garage->Btn_CarCatagorySelection(2);
    EXPECT_FALSE(Shown(CarButton(1)->object()->child(1)));
    garage->Btn_CarIDSelection(1);
    Frames(1);
    EXPECT_EQ(CarName(), scenes::Cars().category[2][1].name);
}

TEST_F(GarageCatalogueTest, PriceLabelsPerCategory) {
    struct Case {
        int category;
        const char* prices[4];
    };
    // The test writes this label itself, so for category 0 the check shows only that choosing the
    // category does not put another text there.
    garage->c1Price_txt->SetText("FREE");
    const Case cases[] = {
        {0, {"FREE", "100", "200", "300"}},
        {1, {"400", "500", "700", "900"}},
        {2, {"950", "1000", "2000", "3000"}},
        {3, {"4000", "5000", "8000", "10000"}},
        {4, {"4000", "5000", "8000", "10000"}},
    };
    // The order counts: category 4 expects the same prices as category 3 just before it, so its
    // row holds whether the labels are rewritten or left alone.
    for (const Case& c : cases) {
        if (c.category == 0) garage->c1Price_txt->SetText("FREE");
        garage->Btn_CarCatagorySelection(c.category);
        Text* labels[4] = {garage->c1Price_txt, garage->c2Price_txt, garage->c3Price_txt, garage->c4Price_txt};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text(), c.prices[i]) << c.category << "/" << i;
    }
    // The test-drive category was chosen last, yet the ordinary third button must hold category
    // 3's picture while the twelfth test-drive button has its own.
    EXPECT_EQ(garage->car3->sprite, garage->c4Sprites[2]);
    EXPECT_EQ(garage->tdCar12->sprite, garage->c5Sprites[11]);
}

TEST_F(GarageCatalogueTest, TestDriveCarsAreNeverLockedAndUseTheirStatSlots) {
    garage->Btn_CarCatagorySelection(4);
    // Several test-drive cars share one stat slot: index 3 and index 9 both use slot 4, and index
    // 0 uses slot 1.
    garage->Btn_CarIDSelection(3);  // slot 4
    const Bars slot4 = ReadBars();
    const float slot4Armour = profile->missionArmour;
    // Moving to another slot in between means the bars must be filled again for index 9, so equal
    // readings are not just leftovers. The exact comparison also requires that a slot's figures
    // are not drawn anew at each selection.
    garage->Btn_CarIDSelection(0);  // slot 1
    profile->missionArmour = 0.123f;
    ForgetSound();
    garage->Btn_CarIDSelection(9);  // slot 4 again
    Frames(1);
    const Bars bars = ReadBars();
    EXPECT_EQ(bars.armour, slot4.armour);
    EXPECT_EQ(bars.health, slot4.health);
    EXPECT_EQ(bars.speed, slot4.speed);
    EXPECT_EQ(CarName(), scenes::Cars().testDrive[9].name);
    // Index 9 fills the bars but lies beyond the first four cars, so the marker stays.
    EXPECT_FLOAT_EQ(profile->missionArmour, 0.123f);
    EXPECT_EQ(LastSound(), "select");
    EXPECT_FALSE(Shown(garage->unlockCarPanel));
    // Car 3 of the test drive does set the armour: it is within the first four.
    garage->Btn_CarIDSelection(3);
    EXPECT_FLOAT_EQ(profile->missionArmour, slot4Armour);
}

TEST_F(GarageCatalogueTest, StatFiguresLieInTheirSlotRanges) {
    struct Range {
        float min, max;
    };
    // One row per figure and one entry per car index. Neighbouring ranges may overlap, for example
    // armour up to 0.45 in the first slot and from 0.2 in the second, so a later car is not bound
    // to beat an earlier one.
    const Range armour[4] = {{0.f, 0.45f}, {0.2f, 0.5f}, {0.3f, 0.6f}, {0.7f, 1.f}};
    const Range health[4] = {{0.3f, 0.5f}, {0.4f, 0.6f}, {0.5f, 0.7f}, {0.6f, 0.9f}};
    const Range speed[4] = {{0.3f, 0.6f}, {0.4f, 0.7f}, {0.5f, 0.8f}, {0.6f, 1.f}};
    garage->Btn_CarCatagorySelection(3);
    for (int i = 0; i < 4; ++i) {
        garage->Btn_CarIDSelection(i);  // locked cars fill the bars too
        const Bars b = ReadBars();
        EXPECT_GE(b.armour, armour[i].min);
        EXPECT_LE(b.armour, armour[i].max);
        EXPECT_GE(b.health, health[i].min);
        EXPECT_LE(b.health, health[i].max);
        EXPECT_GE(b.speed, speed[i].min);
        EXPECT_LE(b.speed, speed[i].max);
    }
}

TEST_F(GarageCatalogueTest, TheChosenTabIsLitAndTheOthersDimmed) {
    garage->Btn_CarCatagorySelection(2);
    // Five tabs, because the test-drive category has one beside the four that sell cars.
    for (int c = 0; c < 5; ++c)
        EXPECT_FLOAT_EQ(garage->catBtns[c]->GetComponent<Image>()->color.a, c == 2 ? 1.f : 0.2f) << c;
}

TEST_F(GarageCatalogueTest, TurntableHoldsOneCarAndStaysEmptyForAnUnknownCategory) {
    // Two selections fall within one frame, so the first car must be gone as well once the frame
    // has run, leaving only the second.
    stage->CarSelection(1, 3);
    stage->CarSelection(2, 1);
    Frames(1);
    EXPECT_EQ(LiveTurntableChildren(), 1);
    EXPECT_EQ(CarName(), scenes::Cars().category[2][1].name);
    EXPECT_EQ(ShownCar()->transform()->localScale, Vec3(1.f));
    // There is no category 7: the old car is still removed, and nothing takes its place.
    stage->CarSelection(7, 0);
    Frames(1);
    EXPECT_EQ(LiveTurntableChildren(), 0);
}

TEST_F(GarageCatalogueTest, ADragTurnsTheTurntableTowardsTheFingersSide) {
    InputSystem& in = engine->Get<InputSystem>();
    auto yaw = [&] { return stage->transform()->localEulerAngles.y; };
    // A dragging finger: one frame began, then moves; the start point stays where it began.
    in.InjectTouch(0, TouchPhase::Began, {500.f, 300.f});
    Frames(1);
    float before = yaw();
    for (int k = 0; k < 30; ++k) {
        // The finger moves right, from 400 to 429, but stays left of its start at 500. The turn is
        // still negative, so the side of the start point decides, not the direction of movement.
        in.InjectTouch(0, TouchPhase::Moved, {400.f + k, 300.f});
        Frames(1);
    }
    // Thirty frames of 1/60 s are half a second, so the expected turn is half of the turn speed,
    // whatever the finger's distance from the start.
    EXPECT_NEAR(yaw() - before, -stage->turnspeed * 30.f / 60.f, 0.05f);

    before = yaw();
    for (int k = 0; k < 30; ++k) {
        // The mirror case: moving left from 600 to 571 but staying right of 500 turns the other
        // way.
        in.InjectTouch(0, TouchPhase::Moved, {600.f - k, 300.f});
        Frames(1);
    }
    EXPECT_NEAR(yaw() - before, stage->turnspeed * 30.f / 60.f, 0.05f);

    in.InjectTouch(0, TouchPhase::Ended, {600.f, 300.f});
    Frames(1);
    EXPECT_TRUE(log.Contains("Touch Phase Ended."));
}

TEST_F(GarageCatalogueTest, TheBaseKeepsSpinning) {
    Transform* base = stage->stageBase->transform();
    const Vec3 up = base->forward();
    // This direction is at right angles to the spin axis, so the angle between its old and new
    // positions is the whole turn.
    const Vec3 marker0 = base->TransformDirection(Vec3(1.f, 0.f, 0.f));
    Seconds(1.0);
    // It spins about its own forward axis, which stays where it was.
    EXPECT_NEAR(glm::dot(base->forward(), up), 1.f, 1e-4f);
    const Vec3 marker1 = base->TransformDirection(Vec3(1.f, 0.f, 0.f));
    // Rounding can push the dot product just past 1, where acos gives no number, hence the clamp.
    // The result lies between 0 and 180 degrees, so it tells the size of the turn but not its
    // direction.
    const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(marker0, marker1), -1.f, 1.f)));
    // One second has passed, so the angle turned equals the speed in degrees per second.
    EXPECT_NEAR(degrees, stage->baseSpeed, 0.5f);
}

}  // namespace

namespace {

// Has no set-up of its own, because the adverts manager must exist before the garage is loaded.
class GarageUnlockAdvertTest : public testing_support::GarageSceneTest {};

// The advert facade lives from the boot scene on; a successful unlock asks it for its rewarded
// advert, a refused one does not.
TEST_F(GarageUnlockAdvertTest, OnlyASuccessfulUnlockAsksForTheRewardedAdvert) {
    SceneObject* obj = world().CreateObject("AdsManager");
    auto* ads = obj->AddComponent<AdsManager>();
    ads->rewardedId = "c00000000000e2";
    Frames(1);
    Load();
    Prefs::SetInt("pp", 1);
    Start();
    ASSERT_NE(AdsManager::instance, nullptr);
    const char* kRewarded = "showRewardedAutoAd : show";
    garage->Btn_CarCatagorySelection(0);
    // Exactly the price, so this press is refused; the 150 set further down is enough.
    profile->totalGemCount = 100;
    garage->Btn_CarIDSelection(1);
    garage->unlockCarPanel->child(1)->child(1)->GetComponent<Button>()->Click();
    EXPECT_EQ(log.Count(kRewarded), 0);
    profile->totalGemCount = 150;
    // The car is chosen again to replace the failed result with a fresh offer.
    garage->Btn_CarIDSelection(1);
    garage->unlockCarPanel->child(1)->child(1)->GetComponent<Button>()->Click();
    // The log is not cleared between the presses, so this count covers both, and only the paid one
    // may add to it.
    EXPECT_EQ(log.Count(kRewarded), 1);
}

}  // namespace

namespace {

// The preferences store on disk, so that a test can make one of its writes fail the way a full
// disk would: a trigger refuses any write of the save record.
class GarageUnlockStorageTest : public testing_support::GarageSceneTest {
protected:
    // Replaces the engine with one that keeps its data in the temporary directory. The old engine
    // is released before the new one is made, and the directory member already exists when this
    // body runs.
    GarageUnlockStorageTest() {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
    }
    // Works through a second connection to the file the running engine uses. The trigger is stored
    // in the database and outlives this connection, so it has to be dropped explicitly, and
    // refusing twice in a row would fail. Other keys can still be written, so a car key stored
    // without its payment would show up.
    void RefuseRecordWrites(bool refuse) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
        const char* sql = refuse ? "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'QuarvelStudio.kvq' "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"
                                 : "DROP TRIGGER refuse";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    testing_support::TempDir dir;
};

TEST_F(GarageUnlockStorageTest, AnUnlockIsStoredWithItsPriceOrNotAtAll) {
    Load();
    Prefs::SetInt("pp", 1);
    Start();
    profile->totalGemCount = 500;
    // Saved before writes are refused, so the store already holds a record with 500 gems.
    profile->Save();
    RefuseRecordWrites(true);
    garage->Btn_CarCatagorySelection(0);
    garage->Btn_CarIDSelection(2);  // 200 gems
    Button* unlock = garage->unlockCarPanel->child(1)->child(1)->GetComponent<Button>();
    // 500 gems are more than the price of 200, so the refusal can come only from the failed write.
    unlock->Click();
    EXPECT_FALSE(Prefs::HasKey("car02")) << "a car must never be unlocked unpaid";
    EXPECT_EQ(profile->totalGemCount, 500) << "nor paid for and still locked";
    EXPECT_EQ(TextAt(garage->unlockCarPanel, {2, 0, 0})->text(), "<color=red>Failed</color>");

    RefuseRecordWrites(false);
    // Opens the offer again after the failed result; the same button then completes the purchase,
    // and 500 less 200 leaves 300.
    garage->Btn_CarIDSelection(2);
    unlock->Click();
    EXPECT_EQ(Prefs::GetString("car02"), "021");
    EXPECT_EQ(profile->totalGemCount, 300);
    // Closing the engine first means the values below are read back from the file, not from the
    // running game's memory.
    engine.reset();  // the next start finds both halves
    PrefsStore reopened(dir.path());
    EXPECT_NE(reopened.Get("QuarvelStudio.kvq")->s.find("\"totalGemCount_SR\":300"), std::string::npos);
    EXPECT_EQ(reopened.Get("car02")->s, "021");
}

}  // namespace
