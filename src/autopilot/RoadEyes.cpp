#include "autopilot/RoadEyes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Render.h"
#include "run/RunTags.h"

namespace autopilot {
namespace {

// A gem's name starts so (GemPickUp0, GemPickUp1, ...); a taken one stops being drawn.
constexpr std::string_view kGemName = "GemPickUp";

// How far ahead a driver looks for gems, and when a traffic car is close enough to matter.
constexpr float kGemSight = 70.f;
constexpr float kTrafficSight = 45.f;
// A traffic car is about 2.5 units wide and the player car 1.9: centres closer than this touch.
constexpr float kClearance = 2.7f;
// Traffic this close ahead blocks every place between the car and where it is heading: the
// car cannot slip through it on the way.
constexpr float kCrossingReach = 16.f;

bool Blocks(const Sighting& t, float fromX, float toX) {
    if (t.dz < -4.f || t.dz > kTrafficSight) return false;
    if (std::fabs(t.x - toX) < kClearance) return true;
    if (t.dz > kCrossingReach) return false;
    // On the way across: between here and there, or just beyond there.
    return toX > fromX ? (t.x > fromX && t.x < toX + kClearance) : (t.x < fromX && t.x > toX - kClearance);
}

}  // namespace

void Look(const eng::World& world, RoadView& view) {
    view.Clear();
    float carZ = 0.f;
    for (const auto& o : world.objects()) {
        if (o->activeInHierarchy() && !o->destroyRequested() && o->CompareTag(run_tags::kPlayer)) {
            const eng::Vec3 p = o->transform()->position();
            view.hasCar = true;
            view.carX = p.x;
            carZ = p.z;
            break;
        }
    }
    if (!view.hasCar) return;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroyRequested()) continue;
        if (o->CompareTag(run_tags::kHurdle)) {
            const eng::Vec3 p = o->transform()->position();
            view.AddTraffic({p.x, p.z - carZ});
        } else if (std::string_view(o->name).starts_with(kGemName)) {
            const eng::MeshRenderer* look = o->GetComponent<eng::MeshRenderer>();
            if (!look || !look->enabled()) continue;
            const eng::Vec3 p = o->transform()->position();
            if (p.z - carZ > 0.5f) view.AddGem({p.x, p.z - carZ});
        }
    }
}

float ChooseLine(const RoadView& view, float wobble) {
    float best = view.carX;
    float bestScore = -1e9f;
    for (float x : kLines) {
        float score = -0.05f * std::fabs(x - view.carX) + 0.02f * wobble * x;
        for (int i = 0; i < view.trafficCount; ++i)
            if (Blocks(view.traffic[static_cast<std::size_t>(i)], view.carX, x)) score -= 100.f;
        for (int i = 0; i < view.gemCount; ++i) {
            const Sighting& g = view.gems[static_cast<std::size_t>(i)];
            if (g.dz > kGemSight || std::fabs(g.x - x) > 1.2f) continue;
            score += 2.f * (1.f - g.dz / (kGemSight + 1.f));
        }
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

float ChooseCrashLine(const RoadView& view) {
    float best = view.carX;
    float nearest = 1e9f;
    for (int i = 0; i < view.trafficCount; ++i) {
        const Sighting& t = view.traffic[static_cast<std::size_t>(i)];
        if (t.dz > 0.f && t.dz < nearest) {
            nearest = t.dz;
            best = t.x;
        }
    }
    return best;
}

}  // namespace autopilot
