#pragma once
// The player car: slides sideways by the steering input inside a clamp, yaws, rolls and turns
// its front wheels for show, plays tyre effects and the skid sound while turning, and raises the
// off-road warning while it is outside the road band.
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/core/Math.h"
#include "platform/feedback/Feedback.h"

class PopUpText;

class CarController : public eng::Behaviour {
public:
    eng::FeedbackPlayer* hitFeedback = nullptr;
    eng::FeedbackPlayer* passFeedback = nullptr;
    bool isLightOn = false;
    eng::Animator* anim = nullptr;
    float xInput = 0.f;
    eng::Vec2 horizontalClamp{0.f, 0.f};  // x: right bound, y: left bound
    eng::Vec2 limitClamp{0.f, 0.f};
    bool isInLimit = true;
    eng::SceneObject* offLimit_Popup = nullptr;
    float accSpeed = 0.f;
    float yAngle = 0.f;
    float zAngle = 0.f;
    float angleClamp = 0.f;
    bool isLeft = false;
    bool isRight = false;
    bool isCenter = false;
    eng::SceneObject* wheelFR = nullptr;
    eng::SceneObject* wheelFL = nullptr;
    eng::SceneObject* wheelRR = nullptr;
    eng::SceneObject* wheelRL = nullptr;
    eng::SceneObject* rearTyerBlaz_Right = nullptr;
    eng::SceneObject* rearTyerBlaz_Left = nullptr;
    eng::AudioSource* carAud = nullptr;
    eng::AudioSource* skidAud = nullptr;
    bool isGameOver = false;
    // Shown with the pass feedback: a short "CLOSE PASS" beside the car.
    PopUpText* passText = nullptr;
    // The soft shadow on the road; it turns with the body but never leans with it.
    eng::SceneObject* shadow = nullptr;

    void ActivateSkiding(bool isSkid);
    void UpdateWheelPos(eng::Vec3 posFR, eng::Vec3 posFL, eng::Vec3 posRR, eng::Vec3 posRL);
    void CarFeedbackCall(bool isHurdle);
    // Sizes the shadow to a body's footprint (its bounds in the car's frame) times `spread`.
    void FitShadow(eng::Vec3 boundsMin, eng::Vec3 boundsMax, float spread);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;
    // The feedback players may be empty; the animator and the two sound sources are found at
    // start.
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(offLimit_Popup, "offLimit_Popup");
        w.Need(wheelFR, "wheelFR");
        w.Need(wheelFL, "wheelFL");
        w.Need(wheelRR, "wheelRR");
        w.Need(wheelRL, "wheelRL");
        w.Need(rearTyerBlaz_Right, "rearTyerBlaz_Right");
        w.Need(rearTyerBlaz_Left, "rearTyerBlaz_Left");
    }

private:
    void Blaze(bool show);
};
