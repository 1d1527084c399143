#include "run/CarController.h"

#include "run/PopUpText.h"
#include "run/TiltWatch.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "profile/comunication.h"

namespace {

// Sideways speed per unit of steering input with the buttons or the development axis.
constexpr float kButtonSteerSpeed = 8.f;
// Inputs within this much of zero count as driving straight.
constexpr float kCentreDeadZone = 0.2f;
// The road band sits this far inside the clamp on either side.
constexpr float kVergeWidth = 2.f;
// Body roll in degrees per unit of steering input.
constexpr float kRollPerInput = 7.f;
// How much of the body's yaw the front wheels add on their own when steered.
constexpr float kSteerShare = 0.6f;
constexpr int kLightsLayer = 1;

// A car driven without a profile (a fixture scene, a run opened on its own) uses the settings a
// fresh install starts with.
struct CarSettings {
    bool isTiltControl = false;
    float MasterVolume = 1.f;
    int qualityLevel = 1;
    bool isVibration = false;
};

// Read from the live profile on each call, so a changed steering mode takes effect at the next
// Update.
CarSettings Settings() {
    CarSettings s;
    if (const comunication* p = comunication::InfoControl) {
        s.isTiltControl = p->isTiltControl;
        s.MasterVolume = p->MasterVolume;
        s.qualityLevel = p->qualityLevel;
        s.isVibration = p->isVibration;
    }
    return s;
}

void SetActive(eng::SceneObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void CarController::Start() {
    isGameOver = false;
    // With horizontalClamp (6, -6) the band is (4, -4): at x = 5 the car is within its bounds but
    // already off the road.
    limitClamp = eng::Vec2(horizontalClamp.x - kVergeWidth, horizontalClamp.y + kVergeWidth);

    anim = GetComponent<eng::Animator>();
    if (anim) {
        anim->SetBool("skid", false);
        if (!isLightOn) anim->SetLayerWeight(kLightsLayer, 0.f);
    }

    const float volume = Settings().MasterVolume;
    carAud = GetComponent<eng::AudioSource>();
    // Child 0 holds the skid source and is also the part LateUpdate yaws and rolls, so it has to
    // stay the first child.
    eng::SceneObject* body = object()->child(0);
    skidAud = body ? body->GetComponent<eng::AudioSource>() : nullptr;
    if (carAud) carAud->volume = volume;
    if (skidAud) skidAud->volume = volume;
}

void CarController::Update() {
    const CarSettings s = Settings();
    float a;
    if (!s.isTiltControl || TiltWatch::ButtonsStandIn()) {
        a = xInput * kButtonSteerSpeed;
    } else if (!eng::Input::motionSensorFound()) {
        xInput = eng::Input::GetAxis("Horizontal");
        a = xInput * kButtonSteerSpeed;
    } else {
        eng::Log::Info("Not Editor");
        xInput = eng::Input::acceleration().x;
        a = accSpeed * xInput;
    }

    eng::Transform* t = transform();
    t->Translate(eng::Vec3(a * eng::Time::deltaTime, 0.f, 0.f), eng::Space::Self);
    const float x = t->localPosition.x;

    isLeft = isRight = isCenter = false;
    if (xInput > kCentreDeadZone)
        isRight = true;
    else if (xInput < -kCentreDeadZone)
        isLeft = true;
    else
        isCenter = true;

    if (x > horizontalClamp.x || x < horizontalClamp.y) {
        eng::Vec3 p = t->position();
        p.x = x > horizontalClamp.x ? horizontalClamp.x : horizontalClamp.y;
        t->SetPosition(p);
    }

    isInLimit = limitClamp.y < x && x < limitClamp.x;
    SetActive(offLimit_Popup, !isInLimit);
}

void CarController::LateUpdate() {
    const float volume = Settings().MasterVolume;
    if (isCenter) {
        if (yAngle > 0.f) yAngle -= 1.f;
        if (yAngle < 0.f) yAngle += 1.f;
        Blaze(false);
        if (skidAud) skidAud->Stop();
        if (carAud) carAud->volume = volume;
    }
    if (isRight || isLeft) {
        if (isRight && yAngle > -angleClamp) yAngle -= 1.f;
        if (isLeft && yAngle < angleClamp) yAngle += 1.f;
        Blaze(true);
        if (skidAud && !skidAud->isPlaying() && !isGameOver) {
            skidAud->Play();
            if (carAud) carAud->volume = volume * 0.5f;
        }
    }
    zAngle = xInput * kRollPerInput;

    // The wheels' hub takes the body's own pose, so every wheel stays in its arch however far the
    // body turns or leans; the front wheels then point a little further into the turn, no more
    // than their wells leave room for.
    const eng::Vec3 pose(0.f, yAngle, -zAngle);
    if (eng::SceneObject* body = object()->child(0)) body->transform()->localEulerAngles = pose;
    if (wheelFL) {
        if (eng::Transform* hub = wheelFL->transform()->parent(); hub && hub != object()->transform())
            hub->localEulerAngles = pose;
        wheelFL->transform()->localEulerAngles = eng::Vec3(0.f, yAngle * kSteerShare, 0.f);
    }
    if (wheelFR) wheelFR->transform()->localEulerAngles = eng::Vec3(0.f, yAngle * kSteerShare, 0.f);
    if (shadow) shadow->transform()->localEulerAngles = eng::Vec3(0.f, yAngle, 0.f);
}

// After game over a request to start skidding is treated as a stop.
void CarController::ActivateSkiding(bool isSkid) {
    const bool on = isSkid && !isGameOver;
    if (anim) anim->SetBool("skid", on);
    if (!skidAud) return;
    if (on)
        skidAud->Play();
    else
        skidAud->Stop();
}

// Right comes before left in the parameters. The tyre effects share the rear wheels' positions, so
// they follow whichever car is mounted.
void CarController::UpdateWheelPos(eng::Vec3 posFR, eng::Vec3 posFL, eng::Vec3 posRR, eng::Vec3 posRL) {
    if (wheelFR) wheelFR->transform()->localPosition = posFR;
    if (wheelFL) wheelFL->transform()->localPosition = posFL;
    if (wheelRR) wheelRR->transform()->localPosition = posRR;
    if (wheelRL) wheelRL->transform()->localPosition = posRL;
    if (rearTyerBlaz_Right) rearTyerBlaz_Right->transform()->localPosition = posRR;
    if (rearTyerBlaz_Left) rearTyerBlaz_Left->transform()->localPosition = posRL;
}

void CarController::FitShadow(eng::Vec3 lo, eng::Vec3 hi, float spread) {
    if (!shadow) return;
    eng::Transform* t = shadow->transform();
    t->localPosition.x = (lo.x + hi.x) * 0.5f;
    t->localPosition.z = (lo.z + hi.z) * 0.5f;
    t->localScale = eng::Vec3((hi.x - lo.x) * spread, 1.f, (hi.z - lo.z) * spread);
}

// Quality 0 drops the effects and the pass label, but the pulse depends on isVibration alone, so a
// hit can still be felt there.
void CarController::CarFeedbackCall(bool isHurdle) {
    const CarSettings s = Settings();
    if (s.qualityLevel >= 1) {
        eng::FeedbackPlayer* player = isHurdle ? hitFeedback : passFeedback;
        if (player) player->PlayFeedbacks();
        if (!isHurdle && passText) passText->Pop();
    }
    if (s.isVibration) eng::Haptics::Pulse(isHurdle ? eng::HapticKind::Warning : eng::HapticKind::Success);
}

void CarController::Blaze(bool show) {
    SetActive(rearTyerBlaz_Right, show);
    SetActive(rearTyerBlaz_Left, show);
}

void CarController::Inspect(eng::Inspector& out) const {
    out.Field("xInput", xInput);
    out.Field("x", transform()->localPosition.x);
    out.Field("isInLimit", isInLimit);
    out.Field("yAngle", yAngle);
    out.Field("zAngle", zAngle);
    out.Field("state", isLeft ? "left" : isRight ? "right" : isCenter ? "center" : "none");
    out.Field("isGameOver", isGameOver);
}
