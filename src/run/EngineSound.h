#pragma once
// The player car's engine note. Its pitch and level follow the road's speed (the car stands still;
// the road's `moveSpeed` is how fast it goes): the note drops under the brake, the turtle and the
// parachute, lifts with a little flare when the speed comes back, swells while it climbs and eases
// off while it falls, and a rasp joins it while the tyres skid.
//
// It shapes the car's engine source only through pitch and level: the source's volume stays the
// car's (the player's volume, halved while a turn starts the skid sound).
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

class CarController;
class Level_Generator;

// How the note answers the speed; the values come from the scene.
struct EngineTone {
    float fullSpeed = 28.f;   // road speed at which the engine plays at its recorded pitch
    float idlePitch = 0.3f;   // pitch at a standstill
    float curve = 1.5f;       // above 1: the note falls faster than the speed at first
    float maxPitch = 1.4f;    // a road faster than fullSpeed revs no higher than this
    float idleLevel = 0.5f;   // level at a standstill; 1 at fullSpeed and above
    float loadLevel = 0.2f;   // level added while the note climbs, taken away while it falls
    float stiffness = 60.f;   // the note's spring towards its pitch (per second squared)
    float damping = 10.f;     // below 2 x sqrt(stiffness), so a return overshoots a little
    float raspLevel = 0.8f;   // the rasp's share of the player's volume while skidding
    float raspSeconds = 0.12f;  // the rasp comes in and dies away over about this long

    // The pitch the note settles at for a road speed.
    float PitchFor(float speed) const;
    // The level for a speed, and the climb (+1) or fall (-1) of the note, in between.
    float LevelFor(float speed, float climb) const;
};

class EngineSound : public eng::Behaviour {
public:
    CarController* car = nullptr;         // its carAud (the engine) and its skid state
    Level_Generator* track = nullptr;     // the road's moveSpeed
    eng::AudioSource* raspAud = nullptr;  // the rasp layer, on this object
    EngineTone tone;

    void Start() override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(car, "car");
        w.Need(track, "track");
        w.Need(raspAud, "raspAud");
    }

    float pitch() const { return pitch_; }
    float climb() const { return climb_; }
    float rasp() const { return rasp_; }

private:
    bool Skidding() const;

    float pitch_ = 1.f;     // where the note is now
    float velocity_ = 0.f;  // how fast it moves (pitch per second)
    float climb_ = 0.f;     // -1..1, eased
    float rasp_ = 0.f;      // 0..1
    bool started_ = false;
};
