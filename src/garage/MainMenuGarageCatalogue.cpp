// The car catalogue: category tabs and car buttons, the stat bars, the lock test and the lock
// icons, the unlock offer and its result, and what goes onto the turntable.
#include <array>
#include <string>

#include "ads/AdsManager.h"
#include "garage/MainMenuGarage.h"
#include "garage/Stage_Controller.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace {

// The catalogue as the game sells it: one name per category, a price per car in gems. Car 0 of
// category 0 has no price; the other first cars show theirs but are never charged.
constexpr std::array<const char*, 4> kCategoryNames = {"Classic - SunFlower", "Muscle - Asphalt King",
                                                       "Retro - Time Traveler", "Sports - The Angry Horse"};
// Rows are categories and columns are cars, so kPrices[2][1] is 1000 gems for car 1 of category 2.
// SetCarPrices copies the table into the members PriceOf reads. The figures are whole numbers, so
// the cast to int when BtnUnlockCar takes the gems loses nothing; a fractional price would be cut
// down there.
constexpr float kPrices[4][4] = {
    {0.f, 100.f, 200.f, 300.f},
    {400.f, 500.f, 700.f, 900.f},
    {950.f, 1000.f, 2000.f, 3000.f},
    {4000.f, 5000.f, 8000.f, 10000.f},
};

// Ranges the stat figures are drawn from, per stat slot 1..4.
struct StatRange {
    float min, max;
};
// Index s holds the range of slot s + 1. Slots 1 to 3 overlap, so a higher slot can still draw the
// lower armour, while slot 4 starts at 0.7, above the 0.6 where slot 3 ends.
constexpr StatRange kArmourRanges[4] = {{0.f, 0.45f}, {0.2f, 0.5f}, {0.3f, 0.6f}, {0.7f, 1.f}};
constexpr StatRange kHealthRanges[4] = {{0.3f, 0.5f}, {0.4f, 0.6f}, {0.5f, 0.7f}, {0.6f, 0.9f}};
constexpr StatRange kSpeedRanges[4] = {{0.3f, 0.6f}, {0.4f, 0.7f}, {0.5f, 0.8f}, {0.6f, 1.f}};

// Stat slot of each test-drive car.
constexpr std::array<int, 12> kTestDriveSlots = {1, 2, 3, 4, 1, 2, 3, 1, 2, 4, 3, 2};

// One past the last row of kPrices and kCategoryNames, so code must branch on this category before
// it indexes either of them.
constexpr int kTestDriveCategory = 4;
// The title plates are deep shades of the titles' own colours, so a cyan or red title stands
// out on them.
constexpr eng::Color kTitleSuccess{0.f, 0.22f, 0.26f, 1.f};
constexpr eng::Color kTitleFailed{0.2f, 0.02f, 0.02f, 1.f};
// Idle and chosen tabs are the same white and differ only in alpha, 0.2 against 1.
constexpr eng::Color kTabIdle{1.f, 1.f, 1.f, 0.2f};
constexpr eng::Color kTabChosen{1.f, 1.f, 1.f, 1.f};

float Draw(StatRange r) { return eng::Random::Range(r.min, r.max); }

// A picture list shorter than the row of images leaves the remaining images as they were. Only the
// upper bound is tested, so callers must pass an index of 0 or more.
void SetPicture(eng::Image* img, const std::vector<const eng::Picture*>& pictures, int index) {
    if (img && index < static_cast<int>(pictures.size())) img->sprite = pictures[index];
}

void SetPrice(eng::Text* label, float price) {
    if (label) label->SetText(numtext::Num(price));
}

eng::Text* TextOf(eng::SceneObject* o) { return o ? o->GetComponent<eng::Text>() : nullptr; }

// The test drive and unknown categories have no name here and give an empty text.
std::string CategoryName(int catagoryID) {
    return catagoryID >= 0 && catagoryID < 4 ? kCategoryNames[catagoryID] : "";
}

}  // namespace

// Twelve random draws, so each call changes the figures behind the stat bars and the armour that
// UpdateArmour hands to the profile. The pointer tables let one loop per stat fill the separate
// members, index s being slot s + 1.
void MainMenuGarage::DrawCarStats() {
    float* armour[4] = {&c1Armour, &c2Armour, &c3Armour, &c4Armour};
    float* health[4] = {&c1Health, &c2Health, &c3Health, &c4Health};
    float* speed[4] = {&c1Speed, &c2Speed, &c3Speed, &c4Speed};
    for (int s = 0; s < 4; ++s) *armour[s] = Draw(kArmourRanges[s]);
    for (int s = 0; s < 4; ++s) *health[s] = Draw(kHealthRanges[s]);
    for (int s = 0; s < 4; ++s) *speed[s] = Draw(kSpeedRanges[s]);
}

// Car 0 of category 0 has no price member; PriceOf supplies its 0. Until this has run the members
// are 0, and labels and offers would show 0 too.
void MainMenuGarage::SetCarPrices() {
    c1c2Price = kPrices[0][1], c1c3Price = kPrices[0][2], c1c4Price = kPrices[0][3];
    c2c1Price = kPrices[1][0], c2c2Price = kPrices[1][1], c2c3Price = kPrices[1][2], c2c4Price = kPrices[1][3];
    c3c1Price = kPrices[2][0], c3c2Price = kPrices[2][1], c3c3Price = kPrices[2][2], c3c4Price = kPrices[2][3];
    c4c1Price = kPrices[3][0], c4c2Price = kPrices[3][1], c4c3Price = kPrices[3][2], c4c4Price = kPrices[3][3];
}

// Slots count from 1, unlike car indices. Any value outside 1 to 3 falls through to slot 4, so
// callers check the car index first.
float MainMenuGarage::ArmourOfSlot(int slot) const {
    switch (slot) {
    case 1: return c1Armour;
    case 2: return c2Armour;
    case 3: return c3Armour;
    default: return c4Armour;
    }
}

float MainMenuGarage::HealthOfSlot(int slot) const {
    switch (slot) {
    case 1: return c1Health;
    case 2: return c2Health;
    case 3: return c3Health;
    default: return c4Health;
    }
}

float MainMenuGarage::SpeedOfSlot(int slot) const {
    switch (slot) {
    case 1: return c1Speed;
    case 2: return c2Speed;
    case 3: return c3Speed;
    default: return c4Speed;
    }
}

// The table is rebuilt from the members on each call, so it follows whatever SetCarPrices last
// stored: PriceOf(1, 2) gives c2c3Price, 700. Anything outside the four by four shop, the test
// drive included, costs 0.
float MainMenuGarage::PriceOf(int c, int i) const {
    const float table[4][4] = {{0.f, c1c2Price, c1c3Price, c1c4Price},
                               {c2c1Price, c2c2Price, c2c3Price, c2c4Price},
                               {c3c1Price, c3c2Price, c3c3Price, c3c4Price},
                               {c4c1Price, c4c2Price, c4c3Price, c4c4Price}};
    return c >= 0 && c < 4 && i >= 0 && i < 4 ? table[c][i] : 0.f;
}

// The category must reach the profile before Btn_CarIDSelection, which redraws from it. Choosing
// car 0 also means that changing tabs does not open the unlock offer, as UpdateStage tests the
// lock for other cars only.
void MainMenuGarage::Btn_CarCatagorySelection(int catagoryID) {
    if (RefuseChoiceWhileStarting()) return;
    if (comunication* p = comunication::InfoControl) p->catID = catagoryID;
    Btn_CarIDSelection(0);
    for (int i = 0; i < 4; ++i) UpdateUnlockButtonUI(catagoryID, i);
    // Every tab is reset before one is lit, so the previously chosen tab need not be remembered.
    for (eng::Button* tab : catBtns) {
        if (!tab) continue;
        tab->transform()->localScale = eng::Vec3(1.f);
        if (auto* img = tab->GetComponent<eng::Image>()) img->color = kTabIdle;
    }
    if (catagoryID >= 0 && catagoryID < static_cast<int>(catBtns.size()) && catBtns[catagoryID])
        if (auto* img = catBtns[catagoryID]->GetComponent<eng::Image>()) img->color = kTabChosen;
}

// The choice is written before the lock is tested, so a locked car stays the chosen one while its
// offer is open. BtnUnlockCar relies on this to recognise the car and put it on the turntable, and
// SelectedCarDrivable has to test the lock again.
void MainMenuGarage::Btn_CarIDSelection(int carID) {
    if (RefuseChoiceWhileStarting()) return;
    if (comunication* p = comunication::InfoControl) p->carID = carID;
    UpdateCarStat();
}

// START checked the car it starts with; the run reads the choice only once the wait is over, so
// a car picked during the wait would be driven unchecked, locked or not.
bool MainMenuGarage::RefuseChoiceWhileStarting() {
    // True means refused: the caller must return before it writes anything to the profile.
    if (!isStartPending) return false;
    eng::Log::Info("Car choice refused: the run is starting");
    return true;
}

// Redraws the catalogue from the profile's catID and carID, so both must be set before the call.
// Pictures, prices and bars come first; UpdateStage then decides between the turntable and the
// unlock offer.
void MainMenuGarage::UpdateCarStat() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const int c = p->catID;
    const int i = p->carID;
    eng::Log::Info("......" + numtext::Num(c) + "......");

    eng::Image* carImages[4] = {car1, car2, car3, car4};
    eng::Text* priceLabels[4] = {c1Price_txt, c2Price_txt, c3Price_txt, c4Price_txt};
    const std::vector<const eng::Picture*>* sprites[4] = {&c1Sprites, &c2Sprites, &c3Sprites, &c4Sprites};
    // Stays 0 for an unknown category, which makes the range test below fail and leaves the bars
    // as they are.
    int cars = 0;
    if (c >= 0 && c < 4) {
        // Must be set before UpdateStage reads it: false makes a locked car open the offer, true
        // lets the car be shown without an unlock.
        isCarLock = false;
        for (int k = 0; k < 4; ++k) SetPicture(carImages[k], *sprites[c], k);
        // The first classic car is free: its label keeps whatever the scene put there.
        for (int k = (c == 0 ? 1 : 0); k < 4; ++k) SetPrice(priceLabels[k], PriceOf(c, k));
        cars = 4;
    } else if (c == kTestDriveCategory) {
        isCarLock = true;
        eng::Image* tdImages[12] = {tdCar1, tdCar2, tdCar3, tdCar4, tdCar5, tdCar6,
                                    tdCar7, tdCar8, tdCar9, tdCar10, tdCar11, tdCar12};
        for (int k = 0; k < 12; ++k) SetPicture(tdImages[k], c5Sprites, k);
        // PriceOf gives 0 for the test drive, so the labels take the prices of category 3.
        for (int k = 0; k < 4; ++k) SetPrice(priceLabels[k], PriceOf(3, k));
        cars = 12;
    }
    if (i >= 0 && i < cars) {
        // A shop car's slot follows its index, so car 2 uses slot 3. Test-drive cars look theirs
        // up: car 9 uses slot 4.
        const int slot = c == kTestDriveCategory ? kTestDriveSlots[i] : i + 1;
        if (armourBar) armourBar->SetFill(ArmourOfSlot(slot));
        if (healthBar) healthBar->SetFill(HealthOfSlot(slot));
        if (SpeedBar) SpeedBar->SetFill(SpeedOfSlot(slot));
    }
    UpdateStage();
}

// Ends in one of two ways: the chosen car goes onto the turntable and its armour into the profile,
// or the unlock offer opens and both keep the previous car's state.
void MainMenuGarage::UpdateStage() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const int c = p->catID;
    const int i = p->carID;
    eng::Log::Info("<<" + numtext::Num(c) + " | " + numtext::Num(i) + ">>");
    // The first car of each category is free to use, so it skips the lock test.
    if (i != 0) {
        eng::Log::Info("Checking Car Lock: " + numtext::Num(c) + ", Car ID: " + numtext::Num(i));
        if (CheckCarLock(c, i)) {
            eng::Log::Info("Car UnLocked!");
        } else if (!isCarLock) {
            eng::Log::Info("Car is Locked!");
            // The early return below keeps the locked car off the turntable and its armour out of
            // missionArmour.
            ChangeScreen("lock");
            UpdateCarDetailPanel(c, i);
            PlaySoundFX("fail");
            return;
        } else {
            eng::Log::Info("Test drive car shown unlocked");
        }
    }
    if (stageController) stageController->CarSelection(c, i);
    UpdateArmour(i);
}

// Also plays the selection sound, so a car bought while chosen is heard as selected before the
// purchase's own success sound. Car 2, for example, hands over the armour of slot 3.
void MainMenuGarage::UpdateArmour(int carIndex) {
    PlaySoundFX("select");
    comunication* p = comunication::InfoControl;
    if (p && carIndex >= 0 && carIndex <= 3) p->missionArmour = ArmourOfSlot(carIndex + 1);
}

// A car's own name where the scene gives one, so that the cars of a category can be told apart
// in the offer; the category's name otherwise.
std::string MainMenuGarage::CarName(int catagoryID, int carIndex) const {
    // Category 2, car 3 is entry 11. Both indices are checked as well as k, because category 1
    // with car 5 would otherwise land on entry 9, which belongs to category 2.
    const int k = catagoryID * 4 + carIndex;
    if (catagoryID >= 0 && catagoryID < 4 && carIndex >= 0 && carIndex < 4 && k < static_cast<int>(carNames.size()) &&
        !carNames[k].empty())
        return carNames[k];
    return CategoryName(catagoryID);
}

// True means the car is unlocked and may be used.
bool MainMenuGarage::CheckCarLock(int catagoryID, int carID) { return car_unlock::IsUnlocked(catagoryID, carID); }

// Judges the profile's current choice and changes nothing. Any of the twelve test-drive cars
// passes without an unlock, as does car 0 of a shop category; shop cars 1 to 3 need theirs.
// Without a profile no car passes.
bool MainMenuGarage::SelectedCarDrivable() {
    comunication* p = comunication::InfoControl;
    if (!p) return false;
    const int c = p->catID;
    const int i = p->carID;
    if (c == kTestDriveCategory) return i >= 0 && i < static_cast<int>(kTestDriveSlots.size());
    return c >= 0 && c < 4 && (i == 0 || (i > 0 && i < 4 && CheckCarLock(c, i)));
}

void MainMenuGarage::UpdateUnlockButtonUI(int catagoryID, int carIndex) {
    eng::Log::Info("Updating Car Lock Icons: " + numtext::Num(catagoryID) + " " + numtext::Num(carIndex));
    // The test drive has no lock icons to update, so a switch to it leaves those of the last shop
    // category as they were.
    if (catagoryID < 0 || catagoryID > 3 || carIndex < 0 || carIndex > 3) return;
    eng::Button* buttons[4] = {c1Button, c2Button, c3Button, c4Button};
    eng::Button* b = buttons[carIndex];
    if (!b) return;
    const bool locked = !car_unlock::IsUnlocked(catagoryID, carIndex);
    // Children 1 and 2 of the car button are its lock marks, shown together while the car is
    // locked.
    for (int k : {1, 2})
        if (eng::SceneObject* o = b->object()->child(k)) o->SetActive(locked);
}

// Fills the offer view and binds its button to this one car and price. It must run again for each
// locked car chosen, or the button would still sell the earlier one.
void MainMenuGarage::UpdateCarDetailPanel(int catagoryID, int carIndex) {
    comunication* p = comunication::InfoControl;
    if (!p || !unlockCarPanel) return;
    const std::string name = CarName(catagoryID, carIndex);
    // A first car is never charged, so its offer reads 0 even where PriceOf has a figure, such as
    // 400 for category 1.
    const float price = carIndex >= 1 && carIndex <= 3 ? PriceOf(catagoryID, carIndex) : 0.f;
    eng::SceneObject* offer = unlockCarPanel->child(1);
    if (!offer) return;
    if (unlockCarPicture) {
        const std::vector<const eng::Picture*>* sprites[4] = {&c1Sprites, &c2Sprites, &c3Sprites, &c4Sprites};
        const bool shown = catagoryID >= 0 && catagoryID < 4 && carIndex >= 0 &&
                           carIndex < static_cast<int>(sprites[catagoryID]->size());
        // With no picture for this car the image is cleared and switched off, so the last offer's
        // car does not stay beside the new text.
        unlockCarPicture->sprite = shown ? (*sprites[catagoryID])[carIndex] : nullptr;
        unlockCarPicture->SetEnabled(shown);
    }
    if (eng::Text* text = TextOf(offer->child(0)))
        text->SetText("This <color=yellow>" + name + "</color> car is Locked at this time.\nYou need <color=red>" +
                      numtext::Num(price) + "</color> GEMS to Unlock this best Experiance!!\n <color=lime>Your Gems Count: </color>" +
                      numtext::Grouped(p->totalGemCount));
    eng::Button* unlock = offer->child(1) ? offer->child(1)->GetComponent<eng::Button>() : nullptr;
    if (!unlock) return;
    // One press acts once, on the latest offer: the earlier offer's binding goes.
    unlock->RemoveAllListeners();
    // The press comes after this method has returned, so the values are captured by copy. The
    // price charged is therefore the one written in the offer's text.
    unlock->AddListener("MainMenuGarage.BtnUnlockCar", [this, price, catagoryID, carIndex, name] {
        BtnUnlockCar(price, catagoryID, carIndex, name);
    });
}

// Swaps the offer view for the result view, tries the purchase, then words the result. Missing
// panel parts are skipped one by one, so the purchase itself does not depend on the labels being
// there.
void MainMenuGarage::BtnUnlockCar(float carAmount, int catagoryID, int carIndex, const std::string& carName) {
    comunication* p = comunication::InfoControl;
    if (!p || !unlockCarPanel) return;
    if (eng::SceneObject* offer = unlockCarPanel->child(1)) offer->SetActive(false);
    eng::SceneObject* result = unlockCarPanel->child(2);
    if (result) result->SetActive(true);
    eng::SceneObject* plate = result ? result->child(0) : nullptr;
    eng::Image* plateImage = plate ? plate->GetComponent<eng::Image>() : nullptr;
    eng::Text* title = TextOf(plate ? plate->child(0) : nullptr);
    eng::Text* body = TextOf(result ? result->child(1) : nullptr);

    // Only the shop's cars are for sale: any other offer would write a key no car reads.
    const bool forSale = catagoryID >= 0 && catagoryID < 4 && carIndex >= 1 && carIndex < 4;
    const bool affordable = forSale && static_cast<float>(p->totalGemCount) > carAmount;
    bool stored = false;
    if (affordable) {
        // Kept so that the count in memory can be put back if the store refuses the purchase.
        const int gemsBefore = p->totalGemCount;
        p->totalGemCount -= static_cast<int>(carAmount);
        const std::string key = car_unlock::Key(catagoryID, carIndex);
        const std::string value = car_unlock::UnlockedValue(catagoryID, carIndex);
        // The car and its price are stored together or not at all.
        eng::Prefs::Batch batch;
        eng::Prefs::SetString(key, value);
        // Runs inside the batch, after the gems were deducted, so the lower count is stored with
        // the unlock key. Whether the purchase holds is read from Commit below.
        p->Save();
        stored = static_cast<bool>(batch.Commit());
        if (stored) {
            eng::Log::Info("Car Successfully Unlocked: " + numtext::Num(carAmount) + " : " + key + " : " + value);
        } else {
            // A failed commit does not touch the profile in memory. Without this line the player
            // would see the gems gone, and the next save would store the loss without the car.
            p->totalGemCount = gemsBefore;
            eng::Log::Warning("Garage: the unlock of " + key + " could not be stored; no gems were taken");
        }
    }
    // False covers three cases: a car not for sale, too few gems, and a failed store. The failure
    // text tells only the last one apart, through affordable.
    if (stored) {
        if (plateImage) plateImage->color = kTitleSuccess;
        if (title) title->SetText("<color=cyan>Congratulations</color>");
        if (body)
            body->SetText("You've unlocked the Amazing <color=yellow>\n" + carName +
                          "</color>\n<color=lime>Your Gems Count: </color>" + numtext::Grouped(p->totalGemCount));
        // Comes after the commit, so the icons are redrawn from the new lock state.
        UpdateUnlockButtonUI(catagoryID, carIndex);
        RefreshGemCounter();
        // The car on offer is the one chosen: it goes onto the turntable now it may be driven.
        if (p->catID == catagoryID && p->carID == carIndex) {
            // Goes straight to the stage instead of through UpdateCarStat, as the pictures, prices
            // and bars were already drawn when the car was chosen.
            if (stageController) stageController->CarSelection(catagoryID, carIndex);
            UpdateArmour(carIndex);
        }
        PlaySoundFX("success");
        if (AdsManager::instance) AdsManager::instance->showRewardedAutoAd();
    } else {
        if (plateImage) plateImage->color = kTitleFailed;
        if (title) title->SetText("<color=red>Failed</color>");
        if (body)
            body->SetText(std::string(affordable ? "The unlock could not be saved. Please try again."
                                                 : "You don't have enough GEMS to this.") +
                          "\n<color=lime>Your Gems Count: </color>" + numtext::Grouped(p->totalGemCount));
        PlaySoundFX("fail");
    }
}
