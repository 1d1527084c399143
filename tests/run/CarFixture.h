/*
 * Builds and wires a whole car in the constructor but runs no frame, so a test can still change
 * settings before the car starts. The profile comes first and is published through the static
 * InfoControl pointer; the car's parts follow and are handed to the controller's public fields.
 * Tests steer through car and read the results from the other pointers.
 */
#pragma once
// A player car as the run scene lays it out: the car object with its engine sound and
// animation controller, the body pivot (child 0) with the skid sound, the four wheels (the
// front-left one on a hub of its own), the rear tyre effects and the off-road warning.
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/feedback/Feedback.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "support/EngineFixture.h"

namespace car_test {

class CarTest : public testing_support::EngineTest {
protected:
    CarTest() {
        clip.samples.assign(4410, 0.f);  // 0.1 s
        profileObj = world().CreateObject("Profile");
        profile = profileObj->AddComponent<comunication>();
        comunication::InfoControl = profile;
        profile->MasterVolume = 0.8f;
        profile->qualityLevel = 2;

        carObj = world().CreateObject("PlayerCar");
        engineSound = carObj->AddComponent<eng::AudioSource>();
        engineSound->clip = &clip;
        engineSound->loop = true;
        animator = carObj->AddComponent<eng::Animator>();
        // Made before the hub and the wheels, because the body has to be the car's first child.
        body = world().CreateObject("Body", carObj->transform());
        skidSound = body->AddComponent<eng::AudioSource>();
        skidSound->clip = &clip;
        skidSound->loop = true;
        eng::SceneObject* hub = world().CreateObject("HubFL", carObj->transform());
        car = carObj->AddComponent<CarController>();
        car->wheelFL = world().CreateObject("WheelFL", hub->transform());
        car->wheelFR = world().CreateObject("WheelFR", carObj->transform());
        car->wheelRL = world().CreateObject("WheelRL", carObj->transform());
        car->wheelRR = world().CreateObject("WheelRR", carObj->transform());
        car->rearTyerBlaz_Left = world().CreateObject("BlazeL", carObj->transform());
        car->rearTyerBlaz_Right = world().CreateObject("BlazeR", carObj->transform());
        car->offLimit_Popup = world().CreateObject("OffLimit");
        // The right limit is in x and the left one in y.
        car->horizontalClamp = eng::Vec2(6.f, -6.f);
        // Half a degree off the one-degree yaw steps, so no step lands on the limit: 12 is inside
        // it and 13 is past it.
        car->angleClamp = 12.5f;
        // Differs from the buttons' 8 units per second, so the distance covered tells which speed
        // was used.
        car->accSpeed = 10.f;
        hitObj = world().CreateObject("HitFeedback");
        hit = hitObj->AddComponent<eng::FeedbackPlayer>();
        pass = hitObj->AddComponent<eng::FeedbackPlayer>();
        hit->effects.push_back(eng::FeedbackEffect{});
        pass->effects.push_back(eng::FeedbackEffect{});
        car->hitFeedback = hit;
        car->passFeedback = pass;
    }

    float X() const { return carObj->transform()->localPosition.x; }
    // Moves the car sideways without steering it; y and z keep their values.
    void PlaceAt(float x) { carObj->transform()->localPosition.x = x; }

    // The audio sources are given this clip's address, so it has to be a member and not a local of
    // the constructor.
    eng::AudioClip clip;
    eng::SceneObject* profileObj = nullptr;
    comunication* profile = nullptr;
    eng::SceneObject* carObj = nullptr;
    eng::SceneObject* body = nullptr;
    eng::SceneObject* hitObj = nullptr;
    eng::AudioSource* engineSound = nullptr;
    eng::AudioSource* skidSound = nullptr;
    eng::Animator* animator = nullptr;
    eng::FeedbackPlayer* hit = nullptr;
    eng::FeedbackPlayer* pass = nullptr;
    CarController* car = nullptr;
};

}  // namespace car_test
