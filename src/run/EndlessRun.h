#pragma once
// A run that nothing ends, for measuring its frames (the render and run benchmarks): without it
// the car meets the traffic, loses its armour and the benchmark goes on to time the results
// screen instead of the road. Hits still shove and count, gems still spawn and show; the armour
// is topped up, the gems are kept short of a win, and the car is put back on the road before
// the off-road timer could end the run.
#include "platform/core/Behaviour.h"

class GameController;

class EndlessRun : public eng::Behaviour {
public:
    // What one fixed step does, for a benchmark that drives the car itself.
    static void KeepGoing(GameController& gc, double now, double& lastRecentre);

    void FixedUpdate() override;

private:
    double lastRecentre_ = 0.0;
};
