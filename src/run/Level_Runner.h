#pragma once
// On every road patch and traffic car: moves its piece every frame, hands it back to the
// generator for recycling once it has fallen behind, and switches a traffic car's triggers.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class Level_Generator;

class Level_Runner : public eng::Behaviour {
public:
    Level_Generator* lvlGen = nullptr;
    bool isHudle = false;
    eng::Vec3 dir{0.f};
    float spOffset = 0.f;
    eng::SceneObject* hurdle = nullptr;
    eng::SceneObject* hurdlePass1 = nullptr;
    eng::SceneObject* hurdlePass2 = nullptr;

    void UpdateColliders(bool isActive, int pHit);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;
};
