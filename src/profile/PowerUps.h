#pragma once
// The power-ups the player buys in the garage and uses in a run, one row each. The profile's
// counts and their save-record members, the shop, the info screens, the purchase, the run's
// buttons and their counts, and the autopilot's tour, habits and rules all read this table, so
// a new power-up is a row here, its picture, and whatever it does in a run beyond slowing the
// road.
#include <cstddef>
#include <iterator>
#include <string_view>

#include "content/Pictures.h"

struct PowerUp {
    std::string_view name;    // as the player reads it; also names its buttons and info box
    std::string_view screen;  // the garage screen that offers it
    int price;                // in gems
    int seconds;              // how long it holds the car back
    eng::Picture content::Pictures::*icon;
    const char* counter;  // the profile's name for how many the player owns (its inspector shows it)
    const char* savedAs;  // the save record's member that keeps that count
    int runSlot;          // its button's child index in the run's power-up panel
};

// Row order is the garage's (its purchase ids) and the index of each count in the profile and
// the record; the run's panel orders its buttons by runSlot.
inline constexpr PowerUp kPowerUps[] = {
    {"Turtle", "turtle", 1000, 5, &content::Pictures::turtle, "totalTurtleCount", "totalTurtleCount_SR", 1},
    {"Parachute", "para", 2000, 10, &content::Pictures::parachute, "totalParachuteCount", "totalParachuteCount_SR", 0},
};
inline constexpr int kPowerUpCount = static_cast<int>(std::size(kPowerUps));

// The row with this name, or -1.
constexpr int PowerUpIndex(std::string_view name) {
    for (int i = 0; i < kPowerUpCount; ++i)
        if (kPowerUps[i].name == name) return i;
    return -1;
}

// The row whose button sits at this child index of the run's panel, or -1.
constexpr int PowerUpInRunSlot(int slot) {
    for (int i = 0; i < kPowerUpCount; ++i)
        if (kPowerUps[i].runSlot == slot) return i;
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

// A record member is the profile's name with the record's "_SR"; two rows sharing one would
// save one count over the other.
constexpr bool SavedNamesFollowCounters() {
    for (int i = 0; i < kPowerUpCount; ++i) {
        const std::string_view counter = kPowerUps[i].counter, saved = kPowerUps[i].savedAs;
        if (saved.size() != counter.size() + 3 || !saved.starts_with(counter) || !saved.ends_with("_SR")) return false;
        for (int j = 0; j < i; ++j)
            if (counter == kPowerUps[j].counter || kPowerUps[i].name == kPowerUps[j].name ||
                kPowerUps[i].screen == kPowerUps[j].screen)
                return false;
    }
    return true;
}
static_assert(SavedNamesFollowCounters(),
              "each power-up needs its own name, screen and counter, saved as the counter's name with \"_SR\"");
