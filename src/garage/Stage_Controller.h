#pragma once
// The garage turntable: holds one copy of the chosen car's model, turns while a finger drags
// across the screen and keeps its base spinning.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/render/Render.h"

class Stage_Controller : public eng::Behaviour {
public:
    // Set by the scene; the turntable itself only spins it.
    eng::SceneObject* stageBase = nullptr;
    // The garage camera that looks at the turntable; kept for the scene, read by nothing here.
    eng::VirtualCamera* cam = nullptr;
    float speedRotation = 0.f;
    float baseSpeed = 0.f;
    float turnspeed = 0.f;

private:
    float _startingPosition = 0.f;

public:
    std::vector<const eng::Template*> car1;
    std::vector<const eng::Template*> car2;
    std::vector<const eng::Template*> car3;
    std::vector<const eng::Template*> car4;
    std::vector<const eng::Template*> tesDriveCars;

    // Replaces the shown car; a category outside 0..4 leaves the turntable empty.
    void CarSelection(int carCatagory, int carIndex);

    void Update() override;
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override;
};
