#pragma once
// The road and traffic conveyor: fixed chains of road patches and traffic cars ("hurdles"),
// built once by two timed routines, moved every frame by their runners and recycled to the far
// end of their chain once they have fallen behind. Nothing is created or destroyed mid-run.
// The parents and chain ends are handles: a scene may tear the road down under the generator.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/Render.h"

class Level_Runner;

// One kind of road.
struct PatchItems {
    const eng::Template* tPrefab = nullptr;
    int tCount = 0;
    float tZ_Offset = 0.f;
    float tDestroy_Offset = 0.f;
    const eng::SkyMaterial* skyBox = nullptr;
};

class Level_Generator : public eng::Behaviour {
public:
    std::vector<PatchItems> pItems;
    eng::Handle<eng::SceneObject> patchesParent;

private:
    const eng::Template* patchesPrefab = nullptr;
    eng::Handle<eng::SceneObject> lastPatch;
    int patchCount = 0;
    float patchZ_Offset = 0.f;

public:
    float moveSpeed = 0.f;
    float patchDestroy_Offset = 0.f;
    eng::Handle<eng::SceneObject> hurdlesParent;

private:
    eng::Handle<eng::SceneObject> lastHurdle;

public:
    std::vector<const eng::Template*> hurdlesPrefab;
    float hurdleZ_Offset = 0.f;
    float hurdleDestroy_Offset = 0.f;

private:
    float hWait = 0.f;

public:
    eng::Vec2 hurdleWait{0.f, 0.f};
    eng::Vec3 moveDirection{0.f, 0.f, -1.f};

    void CreatePatches(bool show);
    void CreateHurdle(bool show);
    void DestroyPatch(Level_Runner* pRunner);
    void DestroyHurdle(Level_Runner* hRunner);

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(eng::Inspector& out) const override;

private:
    eng::Routine pWait();
    eng::Routine HurdleWait();
};
