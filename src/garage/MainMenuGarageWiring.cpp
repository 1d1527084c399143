// What the garage scene must give the controller. Every panel, control and picture list below
// is the scene's to supply; the fields found at start-up (the quit label, the steady button's
// animation controller) and the texts (addresses, quit messages, car names) are not references.
#include "garage/MainMenuGarage.h"
#include "platform/core/Wiring.h"

void MainMenuGarage::CheckWiring(eng::Wiring& w) const {
    // Screens and settings.
    // Every screen's panel (the power-up screens share theirs), as the screen table lists them.
    for (const Screen& s : Screens()) w.Need(this->*s.panel, s.panelField);
    for (eng::SceneObject* box : powerUpBoxes) w.Need(box, "powerUpBoxes");
    w.Need(stageController, "stageController");
    w.Need(steadyButtonPanel, "steadyButtonPanel");
    w.Need(txtGemCounter, "txtGemCounter");
    w.Need(volumeSlider, "volumeSlider");
    w.Need(vibrationSlider, "vibrationSlider");
    w.Need(controlsSlider, "controlsSlider");
    w.Need(qualitySlider, "qualitySlider");

    // Car catalogue.
    w.NeedAll(catBtns, "catBtns");
    w.Need(c1Button, "c1Button");
    w.Need(c2Button, "c2Button");
    w.Need(c3Button, "c3Button");
    w.Need(c4Button, "c4Button");
    w.Need(car1, "car1");
    w.Need(car2, "car2");
    w.Need(car3, "car3");
    w.Need(car4, "car4");
    w.Need(tdCar1, "tdCar1");
    w.Need(tdCar2, "tdCar2");
    w.Need(tdCar3, "tdCar3");
    w.Need(tdCar4, "tdCar4");
    w.Need(tdCar5, "tdCar5");
    w.Need(tdCar6, "tdCar6");
    w.Need(tdCar7, "tdCar7");
    w.Need(tdCar8, "tdCar8");
    w.Need(tdCar9, "tdCar9");
    w.Need(tdCar10, "tdCar10");
    w.Need(tdCar11, "tdCar11");
    w.Need(tdCar12, "tdCar12");
    w.Need(armourBar, "armourBar");
    w.Need(healthBar, "healthBar");
    w.Need(SpeedBar, "SpeedBar");
    w.NeedAll(c1Sprites, "c1Sprites");
    w.NeedAll(c2Sprites, "c2Sprites");
    w.NeedAll(c3Sprites, "c3Sprites");
    w.NeedAll(c4Sprites, "c4Sprites");
    w.NeedAll(c5Sprites, "c5Sprites");
    w.Need(c1Price_txt, "c1Price_txt");
    w.Need(c2Price_txt, "c2Price_txt");
    w.Need(c3Price_txt, "c3Price_txt");
    w.Need(c4Price_txt, "c4Price_txt");
    w.Need(unlockCarPicture, "unlockCarPicture");

    // Fuel, daily reward and advert rewards.
    w.Need(fuelCounter, "fuelCounter");
    w.Need(fuelCountText, "fuelCountText");
    w.NeedAll(vedioLock, "vedioLock");
    w.Need(start_Btn, "start_Btn");
    w.NeedAll(dayButtons, "dayButtons");
    w.NeedAll(dayStatusLabels, "dayStatusLabels");
    w.NeedAll(advertButtons, "advertButtons");
    w.Need(noVideoNotice, "noVideoNotice");
    w.NeedAll(refillButtons, "refillButtons");
    w.Need(freeTankButton, "freeTankButton");
}
