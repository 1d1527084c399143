/*
 * Keeps a list of the enabled render components of each kind and picks from them the camera and
 * the bend in force for a world. OnEnable puts a component on its list and OnDisable takes it off;
 * cameras and bends also draw a number from one shared counter, which later tells which was
 * enabled last. The lists cover every world of the engine, so the finders filter by world.
 */
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

namespace eng {

namespace {

// Gives null without a current engine, so the lookups and OnDisable can run when there is none.
// GetSettings makes no such test; the OnEnable methods check HasCurrent before they call it.
RenderSettings* FindSettings() { return Engine::HasCurrent() ? Engine::Current().Find<RenderSettings>() : nullptr; }
RenderSettings& GetSettings() { return Engine::Current().Get<RenderSettings>(); }

// Erasing keeps the order of the rest, so the lists stay in enable order; an item that is not
// listed changes nothing.
template <class T> void Remove(std::vector<T*>& v, T* item) { std::erase(v, item); }

// An item already listed keeps its place, so it is never drawn twice from one list.
template <class T> void Add(std::vector<T*>& v, T* item) {
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}

}  // namespace

RenderSettings::RenderSettings(Engine&) {
    meshes_.reserve(256);
    lines_.reserve(8);
    cameras_.reserve(8);
    bends_.reserve(2);
}

void RenderSettings::SetSkybox(const SkyMaterial* sky) { GetSettings().skybox = sky; }

const SkyMaterial* RenderSettings::GetSkybox() {
    RenderSettings* s = FindSettings();
    return s ? s->skybox : nullptr;
}

VirtualCamera* RenderSettings::LiveCamera(World& world) {
    RenderSettings* s = FindSettings();
    return s ? s->FindLive(world) : nullptr;
}

CurvedWorldController* RenderSettings::Bend(World& world) {
    RenderSettings* s = FindSettings();
    return s ? s->FindBend(world) : nullptr;
}

VirtualCamera* RenderSettings::FindLive(const World& world) const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        if (!c->isActiveAndEnabled() || &c->object()->world() != &world) continue;
        // With priorities 10, 20 and 20 enabled in that order, the third wins: 20 beats 10, then
        // the higher order breaks the tie.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledOrder() > best->enabledOrder()))
            best = c;
    }
    return best;
}

CurvedWorldController* RenderSettings::FindBend(const World& world) const {
    CurvedWorldController* best = nullptr;
    for (CurvedWorldController* b : bends_) {
        if (!b->isActiveAndEnabled() || &b->object()->world() != &world) continue;
        if (!best || b->enabledOrder() > best->enabledOrder()) best = b;
    }
    return best;
}

// --- Registration ------------------------------------------------------------------------

void MeshRenderer::OnEnable() {
    if (Engine::HasCurrent()) Add(GetSettings().meshes_, this);
}

void MeshRenderer::OnDisable() {
    if (RenderSettings* s = FindSettings()) Remove(s->meshes_, this);
}

void LineRenderer::OnEnable() {
    if (Engine::HasCurrent()) Add(GetSettings().lines_, this);
}

void LineRenderer::OnDisable() {
    if (RenderSettings* s = FindSettings()) Remove(s->lines_, this);
}

void VirtualCamera::OnEnable() {
    if (!Engine::HasCurrent()) return;
    RenderSettings& s = GetSettings();
    // Counting before storing makes the first order 1, so 0 is left for a camera that was never
    // registered.
    enabledOrder_ = ++s.enableCounter_;
    Add(s.cameras_, this);
}

void VirtualCamera::OnDisable() {
    if (RenderSettings* s = FindSettings()) Remove(s->cameras_, this);
}

void CurvedWorldController::OnEnable() {
    if (!Engine::HasCurrent()) return;
    RenderSettings& s = GetSettings();
    enabledOrder_ = ++s.enableCounter_;
    Add(s.bends_, this);
}

void CurvedWorldController::OnDisable() {
    if (RenderSettings* s = FindSettings()) Remove(s->bends_, this);
}

}  // namespace eng
