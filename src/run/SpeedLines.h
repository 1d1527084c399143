#pragma once
// Streaks near the left and right edges of the screen that rush outwards with the road's
// speed: each child is one streak (a UI image anchored at the edge it leaves by). They fade
// in above a share of the normal speed, so the brake and the power-ups calm them. Shown only
// at graphics quality 1 and 2.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/UI.h"

class SpeedLines : public eng::Behaviour {
public:
    float inner = 0.f;        // canvas units in from the edge where a streak starts
    float outer = 0.f;        // ... and past the edge where it ends
    float cyclesPerSecond = 0.f;  // at the normal speed
    float alpha = 1.f;        // at the normal speed and above
    float fromShare = 0.f;    // below this share of the normal speed no streak shows
    int minQuality = 1;

    void Start() override;
    void Update() override;
    void Inspect(eng::Inspector& out) const override;

private:
    struct Streak {
        eng::RectTransform* rect;
        eng::Image* look;
        float out;  // -1 leaves by the left edge, 1 by the right
    };
    std::vector<Streak> streaks_;
    float clock_ = 0.f;
    float strength_ = 0.f;
};
