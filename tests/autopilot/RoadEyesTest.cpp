// The autopilot's choice of line across the road, from what it sees: gems draw it, traffic in
// the way keeps it off, and a car close ahead blocks the way across as well as the lane.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "autopilot/RoadEyes.h"

using autopilot::ChooseLine;
using autopilot::RoadView;
using autopilot::Sighting;

namespace {

RoadView View(float carX, std::initializer_list<Sighting> gems, std::initializer_list<Sighting> traffic) {
    RoadView v;
    v.hasCar = true;
    v.carX = carX;
    for (const Sighting& g : gems) v.AddGem(g);
    for (const Sighting& t : traffic) v.AddTraffic(t);
    return v;
}

struct Case {
    const char* what;
    RoadView view;
    float lo, hi;  // the chosen line lies in [lo, hi]
};

TEST(RoadEyes, ChoosesTheLineFromGemsAndTraffic) {
    const Case cases[] = {
        {"an empty road: stays put", View(0.f, {}, {}), 0.f, 0.f},
        {"a gem ahead on the right", View(0.f, {{4.f, 20.f}}, {}), 4.f, 4.f},
        {"a row of gems on the left beats one on the right", View(0.f, {{-4.f, 10.f}, {-4.f, 20.f}, {4.f, 10.f}}, {}), -4.f, -4.f},
        {"a car on the gem's line: the gem is left", View(0.f, {{4.f, 30.f}}, {{4.f, 25.f}}), -1.f, 1.f},
        {"a car close ahead on the left blocks the way to a gem beyond it", View(2.f, {{-4.f, 30.f}}, {{0.f, 10.f}}), 2.f, 5.f},
        {"a car far ahead between us and a gem: there is time to cross", View(2.f, {{-4.f, 40.f}}, {{0.f, 35.f}}), -5.f, -4.f},
        {"a car behind is no danger", View(0.f, {{0.f, 20.f}}, {{0.f, -10.f}}), 0.f, 0.f},
    };
    for (const Case& c : cases) {
        for (float wobble : {-1.f, 0.f, 1.f}) {
            const float x = ChooseLine(c.view, wobble);
            EXPECT_TRUE(x >= c.lo && x <= c.hi) << c.what << " (wobble " << wobble << "): chose " << x;
        }
    }
}

TEST(RoadEyes, NeverChoosesALineACarIsOn) {
    // Traffic on every lane but one, at every distance that matters: the one free lane wins.
    for (float free : {-4.f, 0.f, 4.f}) {
        for (float dz : {6.f, 20.f, 40.f}) {
            RoadView v = View(free, {}, {});
            for (float lane : {-4.f, 0.f, 4.f})
                if (lane != free) v.AddTraffic({lane, dz});
            EXPECT_NEAR(ChooseLine(v, 1.f), free, 1.01f) << "free lane " << free << ", traffic at " << dz;
        }
    }
}

TEST(RoadEyes, ViewKeepsToItsRoom) {
    RoadView v;
    for (int i = 0; i < RoadView::kMaxGems + 10; ++i) v.AddGem({0.f, 1.f});
    for (int i = 0; i < RoadView::kMaxTraffic + 10; ++i) v.AddTraffic({0.f, 1.f});
    EXPECT_EQ(v.gemCount, RoadView::kMaxGems);
    EXPECT_EQ(v.trafficCount, RoadView::kMaxTraffic);
    v.Clear();
    EXPECT_EQ(v.gemCount + v.trafficCount, 0);
}

}  // namespace
