#pragma once
// The power-ups the player buys in the garage and uses in a run, one row each. The shop, the
// info screens, the purchase, the run's buttons and their counts, and the autopilot's tour all
// read this table, so a new power-up is a row here, its picture and its place in the scenes.
#include <cstddef>
#include <iterator>
#include <string_view>

#include "content/Pictures.h"
#include "profile/comunication.h"

struct PowerUp {
    std::string_view name;    // as the player reads it; also names its buttons and info box
    std::string_view screen;  // the garage screen that offers it
    int price;                // in gems
    int seconds;              // how long it holds the car back
    eng::Picture content::Pictures::*icon;
    int comunication::*count;  // how many the player owns
    int runSlot;               // its button's child index in the run's power-up panel
};

// Row order is the garage's (its purchase ids); the run's panel orders its buttons by runSlot.
inline constexpr PowerUp kPowerUps[] = {
    {"Turtle", "turtle", 1000, 5, &content::Pictures::turtle, &comunication::totalTurtleCount, 1},
    {"Parachute", "para", 2000, 10, &content::Pictures::parachute, &comunication::totalParachuteCount, 0},
};
inline constexpr int kPowerUpCount = static_cast<int>(std::size(kPowerUps));

// The row with this name, or -1.
constexpr int PowerUpIndex(std::string_view name) {
    for (int i = 0; i < kPowerUpCount; ++i)
        if (kPowerUps[i].name == name) return i;
    return -1;
}

// Every run slot is taken by exactly one row: the run's panel is built and wired by slot.
constexpr bool RunSlotsArePlaces() {
    bool taken[kPowerUpCount] = {};
    for (const PowerUp& p : kPowerUps) {
        if (p.runSlot < 0 || p.runSlot >= kPowerUpCount || taken[p.runSlot]) return false;
        taken[p.runSlot] = true;
    }
    return true;
}
static_assert(RunSlotsArePlaces(), "each power-up needs its own run slot, 0 to the count less one");
