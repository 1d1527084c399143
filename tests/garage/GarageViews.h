#pragma once
// Every view of the garage a layout test measures: each screen, the test-drive row, the bonus
// panel open. Shown as a player reaches it: the tabs' own bindings swap the car rows.
#include "garage/MainMenuGarage.h"

namespace testing_support {

struct GarageView {
    const char* screen;
    int category;
    bool steadyOpen;
};

inline constexpr GarageView kGarageViews[] = {
    {"main", 0, false},  {"main", 0, true},   {"main", 4, false},   {"setting", 0, false},
    {"shop", 0, false},  {"reward", 0, false}, {"turtle", 0, false}, {"para", 0, false},
    {"fuel", 0, false},  {"quit", 0, false},   {"privacy", 0, false}, {"lock", 0, false},
};

inline void ShowGarageView(MainMenuGarage& garage, const GarageView& v) {
    garage.catBtns[v.category]->Click();
    garage.ChangeScreen(v.screen);
    if (v.steadyOpen != garage.steadyActive()) garage.Btn_Steady();
}

}  // namespace testing_support
