#include "run/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "run/Level_Generator.h"

float EngineTone::PitchFor(float speed) const {
    const float share = fullSpeed > 0.f ? std::max(speed, 0.f) / fullSpeed : 1.f;
    const float p = idlePitch + (1.f - idlePitch) * std::pow(share, curve);
    return std::clamp(p, idlePitch, maxPitch);
}

float EngineTone::LevelFor(float speed, float climb) const {
    const float share = fullSpeed > 0.f ? std::clamp(std::max(speed, 0.f) / fullSpeed, 0.f, 1.f) : 1.f;
    const float base = idleLevel + (1.f - idleLevel) * share;
    return std::clamp(base + loadLevel * std::clamp(climb, -1.f, 1.f), 0.f, 1.f);
}

void EngineSound::Start() {
    if (track) pitch_ = tone.PitchFor(track->moveSpeed);
    velocity_ = climb_ = rasp_ = 0.f;
    started_ = true;
}

bool EngineSound::Skidding() const {
    if (!car) return false;
    if (car->skidAud && car->skidAud->isPlaying()) return true;
    return car->anim && car->anim->GetBool("skid");
}

void EngineSound::LateUpdate() {
    if (!car || !track || !started_) return;
    eng::AudioSource* engine = car->carAud;
    // Game time: a frozen run holds the note where it is.
    const float dt = std::min(eng::Time::deltaTime, 0.1f);
    if (dt > 0.f) {
        const float target = tone.PitchFor(track->moveSpeed);
        // A damped spring, stepped in a few slices so a long frame cannot make it ring.
        constexpr int kSlices = 4;
        const float h = dt / kSlices;
        for (int i = 0; i < kSlices; ++i) {
            velocity_ += (tone.stiffness * (target - pitch_) - tone.damping * velocity_) * h;
            pitch_ += velocity_ * h;
        }
        // The climb reads the spring's speed against a brisk change of a third of the pitch a second.
        const float wanted = std::clamp(velocity_ / 0.33f, -1.f, 1.f);
        climb_ += (wanted - climb_) * std::min(1.f, dt * 8.f);
        const float raspTarget = Skidding() ? 1.f : 0.f;
        rasp_ += (raspTarget - rasp_) * std::min(1.f, dt / std::max(tone.raspSeconds, 1e-3f));
    }
    const float pitch = std::clamp(pitch_, eng::AudioSource::kMinPitch, eng::AudioSource::kMaxPitch);
    if (engine) {
        engine->pitch = pitch;
        engine->level = tone.LevelFor(track->moveSpeed, climb_);
    }
    if (raspAud) {
        // The rasp sounds only while the engine does: the end of a run stops both.
        const bool engineOn = engine && engine->isPlaying();
        raspAud->pitch = pitch;
        raspAud->volume = comunication::LiveMasterVolume() * tone.raspLevel * rasp_;
        if (engineOn && rasp_ > 0.01f) {
            if (!raspAud->isPlaying()) raspAud->Play();
        } else if (raspAud->isPlaying()) {
            raspAud->Stop();
        }
    }
}

void EngineSound::Inspect(eng::Inspector& out) const {
    out.Field("pitch", pitch_);
    out.Field("climb", climb_);
    out.Field("rasp", rasp_);
}
