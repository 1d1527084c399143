/*
 * Checks which panels the garage shows and what happens on the way from there to a run: privacy,
 * the Back key, settings, the choice of car, fuel and the drawn mission. Tests compare the whole
 * set of visible panels, so one left open by mistake fails as surely as one missing. Keys and the
 * wait before a run only take effect as frames pass, so tests advance frames between an action and
 * its check. The level chosen for a run is read from the log. The garage and stage pointers have
 * to be found again whenever the scene is loaded anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boot/LoadingScreenManager.h"
#include "garage/GarageSceneFixture.h"
#include "platform/app/Application.h"
#include "platform/core/Wiring.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "profile/comunication.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {


// A panel that is missing from Panels() is invisible to every "shown alone" check, so a new screen
// of the garage has to be added there too.
class GarageScreensTest : public testing_support::GarageSceneTest {
protected:
    // A returning player (privacy accepted) unless a test says otherwise.
    void StartGarage(bool privacyAccepted = true) {
        // The answer to the privacy question is stored before the first frame, because the garage
        // picks its opening screen when it starts.
        Load();
        if (privacyAccepted) Prefs::SetInt("pp", 1);
        Start();
    }
    std::vector<SceneObject*> Panels() const {
        MainMenuGarage& g = *garage;
        std::vector<SceneObject*> panels = {g.quitPanel,        g.privacyPolicyPopup, g.fuelPopup,
                                            g.mainMenuPanel,    g.dailyRewardPanel,   g.shopPanel,
                                            g.settingPanel,     g.powerUpPanel,       g.unlockCarPanel};
        // The power-up boxes are kept in a container of their own and are added one by one, so a
        // row added to the table is covered without a change here.
        panels.insert(panels.end(), g.powerUpBoxes.begin(), g.powerUpBoxes.end());
        return panels;
    }
    // The panels shown, by pointer.
    std::set<SceneObject*> ShownPanels() const {
        // A set makes the comparison independent of the order of the panels, and an empty set
        // stands for a screen that shows nothing.
        std::set<SceneObject*> out;
        for (SceneObject* p : Panels())
            if (Shown(p)) out.insert(p);
        return out;
    }
    // The label sits on the slider's handle, three levels down. TextAt() gives nullptr when a step
    // of the path is missing, so a changed layout ends in a null label here.
    Text* HandleLabel(Slider* s) { return TextAt(s->object(), {1, 0, 0}); }
    // The player comes back to the garage (the profile lives on; the garage starts afresh).
    void RevisitGarage() {
        // Loading the scene replaces the garage and the turntable, so both pointers are looked up
        // again. The profile survives the load, and its pointer stays good.
        engine->scenes().LoadImmediately(1);
        garage = world().FindObjectOfType<MainMenuGarage>();
        stage = world().FindObjectOfType<Stage_Controller>();
        // The new garage has not started until a frame has run; pressing its buttons earlier would
        // act on a garage that is not set up.
        Frames(1);
    }
    // Lines "lvl NumberN" in the log, as their numbers.
    std::vector<int> LevelNumbers() const {
        std::vector<int> out;
        // "lvl Number" has ten characters, so the text from position 10 on is the number: "lvl
        // Number2" gives 2.
        for (const LogEntry& e : log.entries())
            if (e.text.rfind("lvl Number", 0) == 0) out.push_back(std::stoi(e.text.substr(10)));
        return out;
    }
};

TEST_F(GarageScreensTest, FirstStartAsksForPrivacyAndAcceptingRemembersIt) {
    StartGarage(false);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->privacyPolicyPopup});
    EXPECT_FALSE(Prefs::HasKey("pp"));

    // This is the button that accepts. Its answer is stored at once under "pp", which is what the
    // next visit reads.
    garage->BtnAcceptPrivacy(2);
    EXPECT_EQ(Prefs::GetInt("pp"), 1);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->mainMenuPanel});

    // The next visit to the garage opens on the main menu.
    engine->scenes().LoadScene(1);
    // The load is requested here rather than done on the spot, so frames have to pass before the
    // new garage can be looked up.
    Frames(2);
    garage = world().FindObjectOfType<MainMenuGarage>();
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->mainMenuPanel});
}

TEST_F(GarageScreensTest, TheGaragePlaysOneOfItsOwnTracks) {
    StartGarage();
    SoundManager* sm = profile->audioMgr;
    ASSERT_NE(sm->musicAudio->clip, nullptr);
    // The track may be any of the menu's clips, so the test asks for membership and not for a
    // particular one.
    EXPECT_NE(std::find(sm->mainMenuClips.begin(), sm->mainMenuClips.end(), sm->musicAudio->clip), sm->mainMenuClips.end());
    EXPECT_TRUE(sm->musicAudio->isPlaying());
}

TEST_F(GarageScreensTest, PrivacyButtonsOutsideTheTableDoNothing) {
    StartGarage(false);
    // One value below the table and two above it. A press that is not recognised must neither
    // store an answer nor close the popup.
    for (int i : {-1, 3, 9}) garage->BtnAcceptPrivacy(i);
    EXPECT_FALSE(Prefs::HasKey("pp"));
    EXPECT_TRUE(Shown(garage->privacyPolicyPopup));
}

TEST_F(GarageScreensTest, EveryScreenShowsItsPanelsAlone) {
    StartGarage();
    struct Case {
        const char* name;
        std::set<SceneObject*> shown;
    };
    MainMenuGarage& g = *garage;
    // Names are matched exactly, so "Main" is as unknown as the empty name, and an unknown name
    // hides every panel. The two power-up screens are the only ones that show two panels, the box
    // and the frame around it.
    const Case cases[] = {
        {"main", {g.mainMenuPanel}},       {"privacy", {g.privacyPolicyPopup}}, {"fuel", {g.fuelPopup}},
        {"quit", {g.quitPanel}},           {"setting", {g.settingPanel}},       {"reward", {g.dailyRewardPanel}},
        {"shop", {g.shopPanel}},           {"turtle", {g.powerUpBoxes[kTurtle], g.powerUpPanel}}, {"para", {g.powerUpBoxes[kParachute], g.powerUpPanel}},
        {"lock", {g.unlockCarPanel}},      {"Main", {}},                         {"", {}},
        {"garage", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the screen of the case before, so hiding the old panels is tested
        // along with showing the new ones.
        garage->ChangeScreen(c.name);
        EXPECT_EQ(ShownPanels(), c.shown) << c.name;
    }
    garage->ChangeScreen("lock");
    // The locked-car panel has two alternative contents; opened by name it has to show the first
    // of them and not both.
    EXPECT_TRUE(Shown(g.unlockCarPanel->child(1)));
    EXPECT_FALSE(Shown(g.unlockCarPanel->child(2)));
}

TEST_F(GarageScreensTest, PowerUpTextsCarryTheTotals) {
    StartGarage();
    profile->powerUpCounts[kTurtle] = 3;
    profile->powerUpCounts[kParachute] = 12;
    // The counts are set before the screen is opened, as opening it is what writes them into the
    // text.
    garage->ChangeScreen("turtle");
    EXPECT_EQ(TextAt(garage->powerUpBoxes[kTurtle], {0})->text(),
              "Turtle Power Up can make your car speed 50 % less than normal for 5 sec.\n\nYour Total Turtle Power Ups : "
              "3\nBUY Turtle in 1000 Gems");
    garage->ChangeScreen("para");
    EXPECT_EQ(TextAt(garage->powerUpBoxes[kParachute], {0})->text(),
              "Parachute Power Up can make your car speed 50 % less than normal for 10 sec.\n\nYour Total Parachute Power "
              "Ups : 12\nBUY Parachute in 2000 Gems");
}

TEST_F(GarageScreensTest, GemCounterGroupsThousands) {
    StartGarage();
    // 999 and 1000 lie on either side of the first separator, and 1,234,567 needs two of them.
    for (auto [gems, text] : std::vector<std::pair<int, std::string>>{{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}}) {
        profile->totalGemCount = gems;
        garage->ChangeScreen("main");
        EXPECT_EQ(garage->txtGemCounter->text(), text);
    }
}

TEST_F(GarageScreensTest, BackKeyShowsTheQuitPanelAloneWithOneOfTheMessages) {
    StartGarage();
    garage->ChangeScreen("main");
    // The key is pressed and never released in this test; the second half depends on it still
    // being down.
    engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->quitPanel});
    const std::string message = TextAt(garage->quitPanel, {1, 1})->text();
    // The message can be any from the list, so only membership can be checked.
    EXPECT_NE(std::find(garage->quitMessages.begin(), garage->quitMessages.end(), message), garage->quitMessages.end())
        << message;

    // Held down, the key does not ask again.
    garage->ChangeScreen("main");
    // Two more frames with the key held down must not count as a new press, otherwise the quit
    // panel would return as soon as it was closed.
    Frames(2);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->mainMenuPanel});
    garage->ChangeScreen("quit");
    garage->Btn_Quit(false);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->mainMenuPanel});
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(GarageScreensTest, BackClosesAScreenOfTheGarageAndAsksToQuitOnlyFromTheMainMenu) {
    StartGarage();
    struct Case {
        const char* from;
        const char* to;
    };
    // Back leads to the main menu from every screen listed but the main menu itself, where it asks
    // to quit. On the quit panel it means no, so pressing it twice from the main menu ends where
    // it began.
    const Case cases[] = {{"setting", "main"}, {"shop", "main"}, {"reward", "main"}, {"fuel", "main"}, {"lock", "main"},
                          {"turtle", "main"},  {"para", "main"}, {"main", "quit"},   {"quit", "main"}};
    MainMenuGarage& g = *garage;
    // Only the two destinations in the table are known here; any other name would give a null
    // panel and fail the comparison.
    auto panelOf = [&g](std::string_view name) { return name == "main" ? g.mainMenuPanel : name == "quit" ? g.quitPanel : nullptr; };
    for (const Case& c : cases) {
        garage->ChangeScreen(c.from);
        engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
        Frames(1);
        // Released, with a frame to notice it, so that the next case's press counts as a new one.
        engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
        Frames(1);
        EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{panelOf(c.to)}) << c.from;
    }
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(GarageScreensTest, BackThenNoOnThePrivacyPopupComesBackToIt) {
    StartGarage(false);
    // Two rounds, one for each way out of the quit panel. Before privacy is accepted, neither may
    // slip past the popup to the main menu.
    for (int round = 0; round < 2; ++round) {
        engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
        Frames(1);
        engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
        Frames(1);
        EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->quitPanel});
        // NO the first time, back on the quit panel the second: either way the popup waits.
        if (round == 0) {
            garage->Btn_Quit(false);
        } else {
            engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
            Frames(1);
            engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
            Frames(1);
        }
        EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->privacyPolicyPopup});
    }
    // Leaving the question by way of the quit panel is not an answer, so nothing may be stored.
    EXPECT_FALSE(Prefs::HasKey("pp"));
}

TEST_F(GarageScreensTest, QuittingSavesTheProfileFirst) {
    StartGarage();
    profile->totalGemCount = 4321;
    // In a test the quit is only requested and the engine lives on, so the saved record can still
    // be read afterwards.
    garage->Btn_Quit(true);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_NE(Prefs::GetString("QuarvelStudio.kvq").find("\"totalGemCount_SR\":4321"), std::string::npos);
}

TEST_F(GarageScreensTest, SlidersApplyAtOnceAndWriteTheirLabels) {
    StartGarage();
    garage->ChangeScreen("setting");
    struct Case {
        // A pointer to a member, because the table names the slider and garage->*c.slider picks it
        // from the current garage.
        Slider* MainMenuGarage::*slider;
        float value;
        const char* label;  // nullptr: the slider has no label of its own
    };
    // The last value given to each slider is what the checks after the loop expect: vibration on,
    // tap control and quality 1. Changing the order of the cases changes those results.
    const Case cases[] = {
        {&MainMenuGarage::vibrationSlider, 0.f, "OFF"}, {&MainMenuGarage::vibrationSlider, 1.f, "ON"},
        {&MainMenuGarage::controlsSlider, 1.f, "Tilt"}, {&MainMenuGarage::controlsSlider, 0.f, "Tap"},
        {&MainMenuGarage::qualitySlider, 0.f, "LOW"},   {&MainMenuGarage::qualitySlider, 2.f, "High"},
        {&MainMenuGarage::qualitySlider, 1.f, "Med"},
    };
    for (const Case& c : cases) {
        Slider* s = garage->*c.slider;
        s->SetValue(c.value);  // the change notification calls Slider_Volume(id)
        EXPECT_EQ(HandleLabel(s)->text(), c.label) << c.label;
    }
    EXPECT_FALSE(profile->isTiltControl);
    EXPECT_TRUE(profile->isVibration);
    EXPECT_EQ(profile->qualityLevel, 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    // The effects follow the master volume as it is, and the music gets half of it: 0.4 gives 0.2.
    garage->volumeSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(profile->MasterVolume, 0.4f);
    EXPECT_FLOAT_EQ(profile->audioMgr->musicAudio->volume, 0.2f);
    EXPECT_FLOAT_EQ(profile->audioMgr->sfxAudio->volume, 0.4f);

    // The sliders save nothing; the save button does, then plays "success" on the main menu.
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq").find("\"masterVolume_SR\":0.4"), std::string::npos);
    // Clears any earlier effect, so "success" can only come from the save.
    ForgetSound();
    garage->Btn_SaveSettings();
    EXPECT_NE(Prefs::GetString("QuarvelStudio.kvq").find("\"qualityLevel_SR\":1"), std::string::npos);
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->mainMenuPanel});
    EXPECT_EQ(LastSound(), "success");
}

TEST_F(GarageScreensTest, SettingsScreenShowsTheProfileAndLeavesAnUnknownQualityAlone) {
    StartGarage();
    profile->MasterVolume = 0.3f;
    profile->isVibration = false;
    profile->isTiltControl = true;
    profile->qualityLevel = 2;
    // Opening the screen copies the profile into the sliders and their labels; this is the
    // opposite direction to moving a slider.
    garage->ChangeScreen("setting");
    EXPECT_FLOAT_EQ(garage->volumeSlider->value(), 0.3f);
    EXPECT_EQ(garage->vibrationSlider->value(), 0.f);
    EXPECT_EQ(HandleLabel(garage->vibrationSlider)->text(), "OFF");
    EXPECT_EQ(garage->controlsSlider->value(), 1.f);
    EXPECT_EQ(HandleLabel(garage->controlsSlider)->text(), "Tilt");
    EXPECT_EQ(garage->qualitySlider->value(), 2.f);
    EXPECT_EQ(HandleLabel(garage->qualitySlider)->text(), "High");
    // Showing the profile writes nothing back to it.
    EXPECT_FLOAT_EQ(profile->MasterVolume, 0.3f);

    // A quality the slider cannot show leaves it at 2 from the previous opening. The profile keeps
    // its 5, so merely looking at the settings does not overwrite the saved value.
    profile->qualityLevel = 5;
    garage->ChangeScreen("setting");
    EXPECT_EQ(garage->qualitySlider->value(), 2.f);
    EXPECT_EQ(HandleLabel(garage->qualitySlider)->text(), "High");
    EXPECT_EQ(profile->qualityLevel, 5);
}

TEST_F(GarageScreensTest, OpeningTheSettingsAppliesTheSavedValuesAndLeavesTheMusicAsItIs) {
    StartGarage();
    // The engine is put at a level different from the profile's, so that the 2 seen later can only
    // have been applied by opening the screen.
    QualitySettings::SetQualityLevel(0, true);
    profile->qualityLevel = 2;
    profile->MasterVolume = 0.3f;
    profile->audioMgr->sfxAudio->volume = 1.f;
    profile->audioMgr->PlayMusic(true);
    // With a master volume of 0.3 the music started this way plays at a quarter of it, 0.075,
    // while moving the slider would give it half, 0.15. The difference is what shows whether
    // opening the screen touched the music.
    ASSERT_FLOAT_EQ(profile->audioMgr->musicAudio->volume, 0.075f);
    // Opening the screen, and opening it again, never changes what the music plays at.
    for (int open = 0; open < 2; ++open) {
        garage->ChangeScreen("setting");
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
        EXPECT_FLOAT_EQ(profile->audioMgr->musicAudio->volume, 0.075f) << "open " << open;
        EXPECT_FLOAT_EQ(profile->audioMgr->sfxAudio->volume, 0.3f);
        garage->ChangeScreen("main");
    }
    // Moving the slider is what gives the music the slider's share.
    garage->ChangeScreen("setting");
    // The slider already stands at 0.3, so the value is set quietly and the handler is called by
    // hand instead of counting on a change notification.
    garage->volumeSlider->SetValueWithoutNotify(0.3f);
    garage->Slider_Volume(0);
    EXPECT_FLOAT_EQ(profile->audioMgr->musicAudio->volume, 0.15f);
}

TEST_F(GarageScreensTest, StartNeedsTwoUnitsOfFuelAndSpendsOne) {
    StartGarage();
    // One unit is not enough to start although a start costs only one: the tank has to hold at
    // least two. The refusal opens the fuel popup and takes nothing.
    profile->totalFuelCount = 1;
    ForgetSound();
    garage->Btn_Start();
    EXPECT_EQ(ShownPanels(), std::set<SceneObject*>{garage->fuelPopup});
    EXPECT_EQ(LastSound(), "fuel");
    EXPECT_EQ(profile->totalFuelCount, 1);
    // Longer than the half second a real start waits, so a run that was wrongly scheduled would
    // have shown up by now.
    Seconds(1.0);
    EXPECT_TRUE(LevelNumbers().empty());
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);

    garage->ChangeScreen("main");
    profile->totalFuelCount = 2;
    garage->Btn_Start();
    EXPECT_EQ(LastSound(), "start");
    // The unit is taken, and the profile saved, at the press itself and not when the run begins.
    EXPECT_EQ(profile->totalFuelCount, 1);
    EXPECT_NE(Prefs::GetString("QuarvelStudio.kvq").find("\"totalFuelCount_SR\":1"), std::string::npos);
    // Half a second later the run is asked for.
    Frames(25);
    // After 25 frames the half second is not over yet; the ten that follow take it past the end.
    EXPECT_TRUE(LevelNumbers().empty());
    Frames(10);
    EXPECT_EQ(LevelNumbers(), std::vector<int>{2});
}

TEST_F(GarageScreensTest, LevelNumberFollowsThePlayerLevel) {
    struct Case {
        int playerLevel;
        std::set<int> allowed;
    };
    // Up to level 3 the number is the player level plus one. From 4 on it is drawn from 2, 3 and
    // 4, so a single start proves little there.
    const Case cases[] = {{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}, {4, {2, 3, 4}}, {9, {2, 3, 4}}};
    for (const Case& c : cases) {
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        StartGarage();
        profile->playerLevel = c.playerLevel;
        profile->totalFuelCount = 100;
        profile->missionGems = 10;
        profile->missionOvertakes = 3;
        // One start per visit: each spends a unit and hands one level number to the loading screen.
        const int visits = c.allowed.size() > 1 ? 24 : 3;
        for (int k = 0; k < visits; ++k) {
            // A garage that has begun a run does not begin another, so every further start needs a
            // fresh visit.
            if (k > 0) RevisitGarage();
            garage->Btn_Start();
            // Just over the half second between the press and the level number appearing in the
            // log.
            Seconds(0.6);
        }
        EXPECT_EQ(profile->totalFuelCount, 100 - visits);
        const std::vector<int> numbers = LevelNumbers();
        ASSERT_EQ(numbers.size(), static_cast<size_t>(visits)) << c.playerLevel;
        std::set<int> seen(numbers.begin(), numbers.end());
        for (int n : seen) EXPECT_TRUE(c.allowed.count(n)) << c.playerLevel << " gave " << n;
        if (c.allowed.size() > 1) {
            EXPECT_GE(seen.size(), 2u) << c.playerLevel;
        }
        // Below level 2 a start draws no mission, so the values set before the visits have to be
        // unchanged after them.
        if (c.playerLevel < 2) {
            EXPECT_EQ(profile->missionGems, 10);
            EXPECT_EQ(profile->missionOvertakes, 3);
        }
    }
}

TEST_F(GarageScreensTest, MissionAtLevelThreeIsDrawnFromItsRanges) {
    StartGarage();
    // At level 3 the gem target is three times a number from 5 to 19, which gives 15 to 57 in
    // steps of 3. The overtakes are either none or the level itself.
    profile->playerLevel = 3;
    profile->totalFuelCount = 1000;
    std::set<int> overtakes, gems;
    // Both ends of the range have to turn up for the last check to pass, so the number of visits
    // must stay well above the fifteen possible targets.
    for (int k = 0; k < 200; ++k) {
        if (k > 0) RevisitGarage();
        garage->Btn_Start();
        // The mission is drawn during the press, so it can be read without waiting for the run.
        overtakes.insert(profile->missionOvertakes);
        gems.insert(profile->missionGems);
    }
    EXPECT_EQ(overtakes, (std::set<int>{0, 3}));
    for (int g : gems) {
        EXPECT_GE(g, 15);
        EXPECT_LE(g, 57);
        EXPECT_EQ(g % 3, 0) << g;
    }
    EXPECT_TRUE(gems.count(15) && gems.count(57));
}

TEST_F(GarageScreensTest, PressesDuringTheWaitForTheRunTakeNoMoreFuel) {
    StartGarage();
    profile->totalFuelCount = 5;
    // The first press takes the tank from 5 to 4; the two that follow fall inside the half-second
    // wait and must take nothing.
    garage->Btn_Start();
    Frames(10);
    garage->Btn_Start();
    Frames(10);
    garage->Btn_Start();
    EXPECT_EQ(profile->totalFuelCount, 4);
    EXPECT_NE(Prefs::GetString("QuarvelStudio.kvq").find("\"totalFuelCount_SR\":4"), std::string::npos);
    Seconds(0.6);
    EXPECT_EQ(LevelNumbers().size(), 1u);
    // The level must also be loaded just once: three presses may not queue up several loads.
    EXPECT_EQ(log.Count("Load Level2"), 1);
    EXPECT_EQ(profile->totalFuelCount, 4);
}

// START checks the car it starts with; nothing picked during the wait for the loading screen
// reaches the run, so the 10,000-gem car cannot be driven without its key.
TEST_F(GarageScreensTest, ACarPickedDuringTheWaitForTheRunIsNotDriven) {
    struct Case {
        int pickCategory, pickCar;  // -1: no category press
    };
    // Three ways to change the choice during the wait: another car of the same category, another
    // category alone, and both together.
    for (const Case& c : {Case{-1, 3}, Case{4, -1}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "picked " << c.pickCategory << "/" << c.pickCar);
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        StartGarage();
        profile->totalFuelCount = 5;
        // The first car of this category can be driven without a key, so the start itself is
        // allowed. Car 3 of the same category is the one that costs 10,000 gems.
        garage->Btn_CarCatagorySelection(3);
        garage->Btn_Start();
        // Well inside the half second, so the picks below arrive after the press on START but
        // before the loading screen.
        Frames(5);
        if (c.pickCategory >= 0) garage->Btn_CarCatagorySelection(c.pickCategory);
        if (c.pickCar >= 0) garage->Btn_CarIDSelection(c.pickCar);
        EXPECT_TRUE(log.Contains("Car choice refused: the run is starting"));
        Seconds(0.6);
        Frames(1);
        EXPECT_EQ(engine->scenes().activeSceneIndex(), 2) << "the run goes ahead";
        // The run has to use the pair that was checked at the press, category 3 and car 0,
        // whatever was pressed since.
        EXPECT_EQ(profile->catID, 3);
        EXPECT_EQ(profile->carID, 0);
        EXPECT_FALSE(car_unlock::IsUnlocked(3, 3));
    }
}

// A level kept for years multiplies into the mission without wrapping to a negative target.
TEST_F(GarageScreensTest, AMissionAtAVeryHighLevelStopsAtTheLargestTarget) {
    constexpr int kMax = std::numeric_limits<int>::max();
    StartGarage();
    bool first = true;
    // The gem target is at least five times the level, and kMax / 5 + 1 is the lowest level at
    // which even that passes the range: 429,496,730 times 5 is 2,147,483,650, three more than
    // kMax.
    for (int level : {kMax / 5 + 1, kMax}) {
        SCOPED_TRACE(level);
        for (int k = 0; k < 20; ++k) {
            // Only the very first start uses the garage opened above. All later ones, including
            // the first at the second level, need a new visit.
            if (!std::exchange(first, false)) RevisitGarage();
            profile->playerLevel = level;
            profile->totalFuelCount = 5;
            garage->Btn_Start();
            EXPECT_EQ(profile->missionGems, kMax);
            // The overtakes are the level or nothing, with no multiplication, so they fit the
            // range at any level and need no limit.
            EXPECT_TRUE(profile->missionOvertakes == 0 || profile->missionOvertakes == level);
        }
    }
}

TEST_F(GarageScreensTest, StartDrivesOnlyAnUnlockedCar) {
    struct Case {
        int category, car;
        bool unlocked;  // the car's key holds its unlocked value
        bool runs;
    };
    // A car other than the first of its category needs its key, as 1/2 shows both ways. Category 4
    // is the exception and runs without one.
    const Case cases[] = {
        {0, 0, true, true},   {1, 2, false, false}, {1, 2, true, true},
        {3, 3, false, false}, {4, 9, false, true},  // the test drive is free to drive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.category << "/" << c.car);
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        StartGarage();
        profile->totalFuelCount = 5;
        // Car 0 has no key to write here, hence the test for a number above 0. The value is made
        // for this category and car, so it is asked for and not written out.
        if (c.unlocked && c.car > 0) Prefs::SetString(car_unlock::Key(c.category, c.car), car_unlock::UnlockedValue(c.category, c.car));
        garage->Btn_CarCatagorySelection(c.category);
        garage->Btn_CarIDSelection(c.car);
        garage->ChangeScreen("main");  // LATER on the offer, if one opened
        ForgetSound();
        garage->Btn_Start();
        Seconds(0.6);
        // One more frame, so that the scene requested at the end of the wait is the active one
        // when it is checked.
        Frames(1);
        if (c.runs) {
            EXPECT_EQ(profile->totalFuelCount, 4);
            EXPECT_EQ(engine->scenes().activeSceneIndex(), 2);
        } else {
            EXPECT_EQ(profile->totalFuelCount, 5);
            EXPECT_EQ(LastSound(), "fail");
            EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
            EXPECT_TRUE(LevelNumbers().empty());
            EXPECT_TRUE(Shown(garage->unlockCarPanel));
            EXPECT_TRUE(Shown(garage->unlockCarPanel->child(1)));
            const std::string offer = TextAt(garage->unlockCarPanel, {1, 0})->text();
            // Only categories 1 and 3 reach this branch. The angle brackets around the price keep
            // a longer figure that ends in the same digits from matching.
            const std::string price = c.category == 1 ? ">700<" : ">10000<";
            EXPECT_NE(offer.find(price), std::string::npos) << offer;
        }
    }
}

TEST_F(GarageScreensTest, ASavedCategoryOutsideTheCatalogueFallsBackToTheFirstCar) {
    // One value below the catalogue, one just past its last category 4, and one far outside.
    for (int saved : {-1, 5, 99}) {
        SCOPED_TRACE(saved);
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        Load();
        Prefs::SetInt("pp", 1);
        Frames(1);  // the profile starts (and loads) before the garage reads it
        // Set after the profile has started, so its own loading cannot overwrite the bad category.
        // The scene is then loaded again, and the new garage meets the value in a profile that
        // lives on.
        profile->catID = saved;
        profile->carID = 2;
        profile->totalGemCount = 50;
        engine->scenes().LoadImmediately(1);
        garage = world().FindObjectOfType<MainMenuGarage>();
        stage = world().FindObjectOfType<Stage_Controller>();
        // Cleared after the setup, so the single warning counted below belongs to the fallback.
        log.Clear();
        Frames(2);
        EXPECT_EQ(profile->catID, 0);
        EXPECT_EQ(profile->carID, 0);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
        ASSERT_NE(ShownCar(), nullptr) << "the turntable must not stay empty";
        // The next car is the first category's, at its price; nothing is written for a car
        // that does not exist.
        garage->Btn_CarIDSelection(1);
        // Presses the buy button on the car offer. With 50 gems the purchase must be refused, so
        // the total stays the same and no key for the car may appear.
        garage->unlockCarPanel->child(1)->child(1)->GetComponent<Button>()->Click();
        EXPECT_EQ(profile->totalGemCount, 50);
        for (const PrefEntry& e : Prefs::List())
            if (e.key.rfind("car", 0) == 0) {
                // Of the keys that start with "car", only those of the first car in categories 0
                // to 3 may exist; one made from the bad category, such as "car99" and a car
                // number, would be caught here.
                EXPECT_TRUE(e.key == "car00" || e.key == "car10" || e.key == "car20" || e.key == "car30") << e.key;
            }
    }
}

TEST_F(GarageScreensTest, TheRunLeavesThroughTheLoadingScreen) {
    StartGarage();
    // Level 2 leads to level number 3. Scene 2 is the loading screen, and the level itself is only
    // handed over in sceneToLoad.
    profile->playerLevel = 2;
    garage->Btn_Start();
    Seconds(0.6);
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 2);
    EXPECT_EQ(LoadingScreenManager::sceneToLoad, 3);
}

TEST_F(GarageScreensTest, SteadyButtonOpensAndClosesItsTwoButtons) {
    StartGarage();
    SceneObject* panel = garage->steadyButtonPanel;
    auto* anim = panel->GetComponent<Animator>();
    EXPECT_FALSE(garage->steadyActive());
    // Opens, closes and opens again, so a button that works only the first time would fail.
    for (bool expected : {true, false, true}) {
        garage->Btn_Steady();
        EXPECT_EQ(garage->steadyActive(), expected);
        EXPECT_EQ(Shown(panel->child(0)), expected);
        EXPECT_EQ(Shown(panel->child(1)), expected);
        EXPECT_EQ(anim->GetBool("active"), expected);
        // The weight of layer 1 runs opposite to the panel: 0 while it is open and 1 while it is
        // closed.
        EXPECT_EQ(anim->GetLayerWeight(1), expected ? 0.f : 1.f);
    }
}

}  // namespace

// Every power-up of the table has its shop button, which opens its own info box with its own
// figures, and its BUY takes its own price and adds to its own counter.
TEST_F(GarageScreensTest, EveryPowerUpIsOfferedAndSoldFromItsRow) {
    StartGarage();
    for (int id = 0; id < kPowerUpCount; ++id) {
        const PowerUp& row = kPowerUps[id];
        SCOPED_TRACE(std::string(row.name));
        garage->ChangeScreen("shop");
        // The shop button is found by the row's name followed by "Button", so a new row in the
        // table needs an object named that way in the scene.
        SceneObject* shopButton = world().Find(std::string(row.name) + "Button");
        ASSERT_NE(shopButton, nullptr);
        shopButton->GetComponent<Button>()->Click();
        EXPECT_EQ(ShownPanels(), (std::set<SceneObject*>{garage->powerUpPanel, garage->powerUpBoxes[static_cast<std::size_t>(id)]}));
        const std::string info = TextAt(garage->powerUpBoxes[static_cast<std::size_t>(id)], {0})->text();
        EXPECT_NE(info.find(" for " + std::to_string(row.seconds) + " sec."), std::string::npos) << info;
        EXPECT_NE(info.find(" in " + std::to_string(row.price) + " Gems"), std::string::npos) << info;

        profile->powerUpCounts.fill(0);
        // The lowest total that buys the row, as a purchase needs more than its price; exactly one
        // gem is left.
        profile->totalGemCount = row.price + 1;
        garage->Btn_BuyPowerUps(id);
        EXPECT_EQ(profile->totalGemCount, 1);
        // All counters were set to 0 before, so a purchase booked to the wrong row shows up as
        // well as one not booked at all.
        for (int r = 0; r < kPowerUpCount; ++r) EXPECT_EQ(profile->powerUpCounts[static_cast<std::size_t>(r)], r == id ? 1 : 0) << kPowerUps[r].name;
    }
}

// The scene must give every panel a screen shows: the wiring check asks for each one, so a
// panel left out is named as the garage wakes rather than skipped in silence.
TEST_F(GarageScreensTest, TheWiringCheckAsksForEveryScreensPanel) {
    StartGarage();
    eng::Wiring whole(*garage, false);
    garage->CheckWiring(whole);
    // The complete scene has to pass without a mistake first; otherwise the mistakes counted below
    // could come from something other than the panel taken out.
    EXPECT_EQ(whole.mistakes(), 0);
    MainMenuGarage& g = *garage;
    // Addresses of the garage's own pointers, so that each can be emptied in turn and put back
    // afterwards.
    std::vector<SceneObject**> slots = {&g.quitPanel,        &g.privacyPolicyPopup, &g.fuelPopup,    &g.mainMenuPanel,
                                        &g.dailyRewardPanel, &g.shopPanel,          &g.settingPanel, &g.powerUpPanel,
                                        &g.unlockCarPanel};
    // Taken by reference: with a copy, the address stored would be that of the loop variable and
    // not of the garage's slot.
    for (SceneObject*& box : g.powerUpBoxes) slots.push_back(&box);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Empties one slot and keeps its old value, which goes back at the end of the round so
        // that each check sees exactly one panel missing.
        SceneObject* kept = std::exchange(*slots[i], nullptr);
        eng::Wiring w(*garage, false);
        garage->CheckWiring(w);
        EXPECT_GE(w.mistakes(), 1) << "panel " << i;
        *slots[i] = kept;
    }
}
