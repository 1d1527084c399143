/*
 * Drives a `comunication` profile through starts, saves and restarts, and reads the results back
 * from `Prefs`, the log and the profile's own fields. The saved state is one JSON text under
 * `QuarvelStudio.kvq`, while car unlocks are separate `Prefs` entries. `MakeProfile` builds the
 * component with configured values and the following `Frames(1)` starts it, which is when the
 * record is read and `InfoControl` is set. `Save` writes the record, and `Restart` with a new
 * `MakeProfile` shows what survived.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Scenes.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "profile/GameData.h"
#include "profile/ProfileFixture.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;
using testing_support::ProfileValues;

namespace {

class ProfileStartTest : public testing_support::ProfileTest {};

TEST_F(ProfileStartTest, FirstStartSeedsTheFirstCarsAndKeepsTheConfiguredValues) {
    comunication* p = MakeProfile();
    EXPECT_EQ(comunication::InfoControl, nullptr);  // nothing is live before the first start
    Frames(1);

    EXPECT_EQ(comunication::InfoControl, p);
    EXPECT_TRUE(p->object()->survivesSceneChange());
    ASSERT_NE(p->audioMgr, nullptr);
    EXPECT_EQ(p->audioMgr->object(), p->object()->child(0));
    // An unlocked car's value is its category and number followed by a 1, so category 0, car 0 is
    // stored as "001" and category 3, car 0 as "301".
    EXPECT_EQ(Prefs::GetString("car00"), "001");
    EXPECT_EQ(Prefs::GetString("car10"), "101");
    EXPECT_EQ(Prefs::GetString("car20"), "201");
    EXPECT_EQ(Prefs::GetString("car30"), "301");
    // Starting reads the record but does not create one, so the key stays absent until `Save`
    // runs.
    EXPECT_FALSE(Prefs::HasKey("QuarvelStudio.kvq"));
    EXPECT_EQ(log.Count("no data file found yet!"), 1);
    EXPECT_EQ(p->playerLevel, 1);
    EXPECT_EQ(p->totalGemCount, 100);
    EXPECT_EQ(p->totalFuelCount, 11);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::screenNeverSleeps());
    EXPECT_EQ(Culture::current(), "en-US");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(ProfileStartTest, SaveThenRestartGivesBackEverySavedField) {
    comunication* p = MakeProfile();
    Frames(1);
    // These differ from the configured values (level 1, 100 gems, 11 fuel), so a restart that
    // loaded nothing could not pass.
    p->playerLevel = 7;
    p->qualityLevel = 2;
    p->MasterVolume = 0.35f;
    p->isVibration = false;
    p->isTiltControl = true;
    p->powerUpCounts[kParachute] = 3;
    p->powerUpCounts[kTurtle] = 4;
    p->totalGemCount = 1234;
    p->totalFuelCount = 5;
    p->catID = 4;
    p->carID = 11;
    p->totalArmour = 0.75f;
    p->lastPlayTimeDate = "3/7/2025 9:05:00 PM";
    p->rewardAdTimeDate = "12/31/2024 11:59:59 AM";
    p->unlockChecks = {{1, 2}, {30, 40}};
    // Not saved: these come back with their configured values.
    p->missionGems = 99;
    p->missionOvertakes = 42;
    p->missionArmour = 0.9f;
    p->loadingID = 2;
    p->Save();

    // The quoted names are the stored format. Renaming a member would leave its value in existing
    // saves unread, so the names are matched as text and not through `GameData`.
    const std::string text = Prefs::GetString("QuarvelStudio.kvq");
    for (const char* member : {"rewardAdTimeDate_SR", "lastPlayTimeDate_SR", "playerLevel_SR", "qualityLevel_SR",
                               "totalArmour_SR", "totalParachuteCount_SR", "totalTurtleCount_SR", "totalGemCount_SR",
                               "totalFuelCount_SR", "carIndex_SR", "catagoryID_SR", "masterVolume_SR", "isVibration_SR",
                               "isTiltControl_SR", "unlockChecks_SR"})
        EXPECT_NE(text.find(std::string("\"") + member + "\":"), std::string::npos) << member;
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // `Prefs` and the log both outlive the restart, so the message count below covers both starts.
    // A second start that found no record would make it 2.
    Restart();
    comunication* q = MakeProfile();
    Frames(1);
    EXPECT_EQ(log.Count("no data file found yet!"), 1);  // only the first start had none
    EXPECT_EQ(q->playerLevel, 7);
    EXPECT_EQ(q->qualityLevel, 2);
    // Compared exactly: 0.35 has no exact binary form, so the JSON must carry enough digits to
    // give back the same float.
    EXPECT_EQ(q->MasterVolume, 0.35f);
    EXPECT_FALSE(q->isVibration);
    EXPECT_TRUE(q->isTiltControl);
    EXPECT_EQ(q->powerUpCounts[kParachute], 3);
    EXPECT_EQ(q->powerUpCounts[kTurtle], 4);
    EXPECT_EQ(q->totalGemCount, 1234);
    EXPECT_EQ(q->totalFuelCount, 5);
    EXPECT_EQ(q->catID, 4);
    EXPECT_EQ(q->carID, 11);
    EXPECT_EQ(q->totalArmour, 0.75f);
    EXPECT_EQ(q->lastPlayTimeDate, "3/7/2025 9:05:00 PM");
    EXPECT_EQ(q->rewardAdTimeDate, "12/31/2024 11:59:59 AM");
    EXPECT_EQ(q->unlockChecks, (std::map<int, int>{{1, 2}, {30, 40}}));
    EXPECT_EQ(q->missionGems, 10);
    EXPECT_EQ(q->missionOvertakes, 3);
    EXPECT_EQ(q->missionArmour, 0.25f);
    EXPECT_EQ(q->loadingID, 0);
    // The saved quality is in force from the start, not the copy's configured one.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(ProfileStartTest, AChangedFirstCarKeyIsUnlockedAgainAtTheNextStart) {
    // An entry is present but holds the wrong value. The start has to compare the text, since a
    // test for a missing key would leave "100" in place.
    Prefs::SetString("car10", "100");
    Prefs::SetString("car21", "211");
    MakeProfile();
    Frames(1);
    EXPECT_EQ(Prefs::GetString("car10"), "101");
    EXPECT_EQ(Prefs::GetString("car21"), "211");  // other cars are the garage's business
}

TEST_F(ProfileStartTest, OnlyTheExactValueUnlocksACar) {
    struct Case {
        const char* stored;  // nullptr: no entry
        bool unlocked;
    };
    // Category 2, car 1 needs exactly "211". The near misses show that the whole text is compared,
    // with no trimming and no prefix match.
    const Case cases[] = {{"211", true}, {"21", false}, {"2111", false}, {" 211", false}, {"211 ", false},
                          {"311", false}, {"210", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        // Clears the previous row's value, which the row without an entry would otherwise still
        // find.
        Prefs::DeleteKey("car21");
        if (c.stored) Prefs::SetString("car21", c.stored);
        EXPECT_EQ(car_unlock::IsUnlocked(2, 1), c.unlocked) << (c.stored ? c.stored : "(none)");
    }
    Prefs::SetInt("car21", 211);  // a number is not the text
    EXPECT_FALSE(car_unlock::IsUnlocked(2, 1));
    // The numbers are joined without a separator: 4 and 11 give "car411", and the value adds the
    // final 1 to "411".
    EXPECT_EQ(car_unlock::Key(4, 11), "car411");
    EXPECT_EQ(car_unlock::UnlockedValue(4, 11), "4111");
}

TEST_F(ProfileStartTest, ASecondCopyRemovesItselfAndLeavesTheLiveProfileAlone) {
    comunication* live = MakeProfile();
    Frames(1);
    live->totalGemCount = 555;
    SoundManager* sound = live->audioMgr;

    ProfileValues other;
    // Unlike the live level of 1, so a copy that applied its own quality before leaving would show
    // up below.
    other.qualityLevel = 2;
    other.gems = 1;
    comunication* copy = MakeProfile(other, "InfoControl (2)");
    // Fetched before the frame that destroys the copy. Afterwards the pointer serves just as an
    // identity for `Contains` and must not be dereferenced.
    eng::SceneObject* copyObj = copy->object();
    Frames(1);

    EXPECT_EQ(log.Count("Warrning: Destroied other Infocontrol"), 1);
    EXPECT_FALSE(world().Contains(copyObj));
    EXPECT_EQ(comunication::InfoControl, live);
    EXPECT_EQ(live->totalGemCount, 555);
    EXPECT_EQ(live->audioMgr, sound);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);  // the copy does not reset the live level
    // The one message comes from the live profile's start; the copy adds no second one.
    EXPECT_EQ(log.Count("no data file found yet!"), 1);
}

TEST_F(ProfileStartTest, AnUnreadableRecordIsKeptAsideAndTheProfileRunsOnItsValues) {
    // The text breaks off after a colon, so parsing fails as a whole: even the readable level 9 is
    // dropped and the profile keeps level 1.
    const std::string bad = "{\"playerLevel_SR\":9,\"totalGemCount_SR\":";
    Prefs::SetString("QuarvelStudio.kvq", bad);
    comunication* p = MakeProfile();
    Frames(1);

    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(p->playerLevel, 1);
    EXPECT_EQ(p->totalGemCount, 100);
    EXPECT_FALSE(Prefs::HasKey("QuarvelStudio.kvq.unreadable"));  // nothing is written until a save

    p->totalGemCount = 120;
    p->Save();
    // `Save` has to copy the old text aside before it overwrites the record, or the unreadable
    // original would be lost.
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable"), bad);
    GameData reread;
    std::string error;
    EXPECT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), reread, error)) << error;
    EXPECT_EQ(reread.totalGemCount_SR, 120);

    // Later saves leave the kept text alone.
    Prefs::SetString("QuarvelStudio.kvq.unreadable", "kept");
    // The marker "kept" would be replaced here if this save made another copy.
    p->Save();
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable"), "kept");

    Restart();
    comunication* q = MakeProfile();
    Frames(1);
    EXPECT_EQ(q->totalGemCount, 120);
}

TEST_F(ProfileStartTest, AMemberOfTheWrongKindCostsOnlyThatMember) {
    // This is valid JSON with a string where a number belongs. It gives a warning instead of an
    // error, and the level 9 beside it still loads.
    Prefs::SetString("QuarvelStudio.kvq", R"({"playerLevel_SR":9,"totalGemCount_SR":"lots"})");
    comunication* p = MakeProfile();
    Frames(1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(p->playerLevel, 9);
    EXPECT_EQ(p->totalGemCount, 100);  // the configured value
}

TEST_F(ProfileStartTest, ARecordWithoutTheUnlockMapLoads) {
    Prefs::SetString("QuarvelStudio.kvq",
                     R"({"playerLevel_SR":4,"totalGemCount_SR":77,"catagoryID_SR":9,"carIndex_SR":-1,"masterVolume_SR":0.5})");
    comunication* p = MakeProfile();
    Frames(1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(p->playerLevel, 4);
    EXPECT_EQ(p->totalGemCount, 77);
    EXPECT_EQ(p->catID, 9);  // no range test: the run guards its own use
    EXPECT_EQ(p->carID, -1);
    EXPECT_EQ(p->MasterVolume, 0.5f);
    // A member missing from the record is no error; the map is simply empty.
    EXPECT_TRUE(p->unlockChecks.empty());
}

TEST_F(ProfileStartTest, SceneLoadsAreLoggedOnlyWhileTheProfileIsActive) {
    std::vector<SceneDef> list;
    list.push_back(SceneDef{"Boot", nullptr, nullptr});
    list.push_back(SceneDef{"MainMenu", nullptr, nullptr});
    engine->scenes().SetBuildList(std::move(list));
    comunication* p = MakeProfile();
    Frames(1);
    // The index refers to the build list above, so 1 is MainMenu. The load is completed by running
    // a frame.
    engine->scenes().LoadScene(1);
    Frames(1);
    EXPECT_EQ(log.Count("<color=lime>OnSceneLoaded</color> | Scene Name: MainMenu | Mode: Single"), 1);
    EXPECT_TRUE(world().Contains(p->object()));  // it survived the change

    p->object()->SetActive(false);
    engine->scenes().LoadScene(0);
    Frames(1);
    // Matching by prefix rules out the message whatever load mode it would name.
    EXPECT_FALSE(log.ContainsPrefix("<color=lime>OnSceneLoaded</color> | Scene Name: Boot"));
    p->object()->SetActive(true);
    engine->scenes().LoadScene(0);
    Frames(1);
    // Exactly one message: activating the object again resumes the logging without doubling it,
    // and the load missed meanwhile is not reported late.
    EXPECT_EQ(log.Count("<color=lime>OnSceneLoaded</color> | Scene Name: Boot | Mode: Single"), 1);
}

}  // namespace
