/*
 * Enabling starts two delayed routines, one for the road and one for the traffic, and disabling
 * clears both parents. Each builder spaces its pieces along z, points their Level_Runner back here
 * and remembers the last piece made. The runners read their speed and limits from this object and
 * call DestroyPatch or DestroyHurdle, which move a piece beyond that remembered end and make it
 * the new end.
 */
#include "run/Level_Generator.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "profile/comunication.h"
#include "run/Level_Runner.h"

namespace {

// Traffic is dealt across the road within this many units either side of the centre line.
constexpr float kHurdleLane = 5.f;
// From this level on the traffic stops getting denser and settles at a fixed spacing.
constexpr int kDenseTrafficLevel = 40;
constexpr float kLateTrafficSpacing = 50.f;
constexpr float kRoadBuildDelay = 0.8f;

int PlayerLevel() {
    // A scene without a profile (a test fixture) is driven as a first run.
    return comunication::InfoControl ? comunication::InfoControl->playerLevel : 1;
}

void DestroyChildren(eng::SceneObject* parent) {
    if (!parent) return;
    eng::World& world = parent->world();
    for (eng::Transform* child : parent->transform()->children()) world.Destroy(child->object());
}

}  // namespace

void Level_Generator::OnEnable() {
    StartRoutine(pWait());
    // Drawn before HurdleWait starts, because that routine reads hWait for its delay.
    hWait = eng::Random::Range(hurdleWait.x, hurdleWait.y);
    StartRoutine(HurdleWait());
}

void Level_Generator::OnDisable() {
    CreatePatches(false);
    CreateHurdle(false);
}

eng::Routine Level_Generator::pWait() {
    co_await eng::WaitForSeconds{kRoadBuildDelay};
    CreatePatches(true);
}

eng::Routine Level_Generator::HurdleWait() {
    co_await eng::WaitForSeconds{hWait};
    CreateHurdle(true);
}

void Level_Generator::CreatePatches(bool show) {
    if (!show) {
        DestroyChildren(patchesParent);
        return;
    }
    if (pItems.empty() || !patchesParent) {
        eng::Log::Error("Level_Generator: no road kinds or no patches parent; the run has no road");
        return;
    }
    int kind = 0;
    if (PlayerLevel() != 1) {
        // Range leaves out its upper bound, so r is 0 to 3: 1 and 2 give kind 1, 0 and 3 give kind
        // 0. Level 1 skips the draw and keeps kind 0.
        int r = eng::Random::Range(0, 4);
        kind = (r == 1 || r == 2) ? 1 : 0;
    }
    if (kind >= static_cast<int>(pItems.size())) {
        eng::Log::Error("Level_Generator: road kind " + std::to_string(kind) + " is missing; using kind 0");
        kind = 0;
    }
    // These copies outlive the build: DestroyPatch keeps using patchZ_Offset, and the runners
    // compare their position with patchDestroy_Offset every frame.
    const PatchItems& item = pItems[static_cast<std::size_t>(kind)];
    patchesPrefab = item.tPrefab;
    patchCount = item.tCount;
    patchZ_Offset = item.tZ_Offset;
    patchDestroy_Offset = item.tDestroy_Offset;
    eng::RenderSettings::SetSkybox(item.skyBox);
    if (!patchesPrefab) {
        eng::Log::Error("Level_Generator: road kind " + std::to_string(kind) + " has no patch template");
        return;
    }

    eng::World& world = object()->world();
    // The bound is inclusive, so a patchCount of 3 with an offset of 20 lays four patches, at z 0,
    // 20, 40 and 60.
    for (int i = 0; i <= patchCount; ++i) {
        eng::SceneObject* patch = world.Instantiate(*patchesPrefab, patchesParent->transform());
        patch->transform()->localPosition = eng::Vec3(0.f, 0.f, patchZ_Offset * static_cast<float>(i));
        // Filled in before SetActive, since the runner's Start reads both fields.
        if (auto* runner = patch->GetComponent<Level_Runner>()) {
            runner->lvlGen = this;
            runner->isHudle = false;
        }
        patch->SetActive(true);
        lastPatch = patch;
    }
}

void Level_Generator::CreateHurdle(bool show) {
    if (!show) {
        DestroyChildren(hurdlesParent);
        return;
    }
    int level = PlayerLevel();
    // The level is taken off the spacing held so far, so 120 at level 30 becomes 90, and
    // DestroyHurdle reuses the result.
    if (level > kDenseTrafficLevel)
        hurdleZ_Offset = kLateTrafficSpacing;
    else
        hurdleZ_Offset -= static_cast<float>(level);

    if (hurdlesPrefab.empty() || !hurdlesParent) {
        eng::Log::Error("Level_Generator: no traffic templates or no hurdles parent; the run has no traffic");
        return;
    }
    eng::World& world = object()->world();
    const int n = static_cast<int>(hurdlesPrefab.size());
    // n templates give n + 1 places, and each place draws its own template, so one can repeat or
    // not appear. A null entry leaves its place empty, and lastHurdle stays on the car before it.
    for (int i = 0; i <= n; ++i) {
        const eng::Template* t = hurdlesPrefab[static_cast<std::size_t>(eng::Random::Range(0, n))];
        float x = eng::Random::Range(-kHurdleLane, kHurdleLane);
        if (!t) continue;
        eng::SceneObject* hurdle = world.Instantiate(*t, hurdlesParent->transform());
        hurdle->transform()->localPosition = eng::Vec3(x, 0.f, hurdleZ_Offset * static_cast<float>(i));
        if (auto* runner = hurdle->GetComponent<Level_Runner>()) {
            runner->lvlGen = this;
            runner->isHudle = true;
        }
        hurdle->SetActive(true);
        lastHurdle = hurdle;
    }
}

void Level_Generator::DestroyPatch(Level_Runner* pRunner) {
    if (!pRunner || !lastPatch) return;
    eng::Transform* t = pRunner->transform();
    // Runners call this from LateUpdate, after the pieces have made this frame's move, so the end
    // patch's position is current and no gap opens. An end at z 60 with an offset of 20 puts this
    // patch at 80.
    t->localPosition = lastPatch->transform()->localPosition + eng::Vec3(0.f, 0.f, patchZ_Offset);
    lastPatch = pRunner->object();
}

void Level_Generator::DestroyHurdle(Level_Runner* hRunner) {
    if (!hRunner || !lastHurdle) return;
    float x = eng::Random::Range(-kHurdleLane, kHurdleLane);
    // The spacing is measured from where the last dealt car is now, wherever its speed jitter has
    // taken it.
    const eng::Vec3 far = lastHurdle->transform()->localPosition;
    hRunner->transform()->localPosition = eng::Vec3(x, far.y, far.z + hurdleZ_Offset);
    lastHurdle = hRunner->object();
}

void Level_Generator::Inspect(eng::Inspector& out) const {
    out.Field("moveSpeed", moveSpeed);
    out.Field("patchCount", patchCount);
    out.Field("patchZ_Offset", patchZ_Offset);
    out.Field("patchDestroy_Offset", patchDestroy_Offset);
    out.Field("hurdleZ_Offset", hurdleZ_Offset);
    out.Field("hurdleDestroy_Offset", hurdleDestroy_Offset);
    out.Field("hWait", hWait);
    out.Field("patches", patchesParent ? patchesParent->transform()->childCount() : 0);
    out.Field("hurdles", hurdlesParent ? hurdlesParent->transform()->childCount() : 0);
}
