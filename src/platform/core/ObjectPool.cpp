/*
 * Reuses hidden copies of templates in place of building new ones. Each copy has an entry whose
 * idle flag says whether it may be handed out: Spawn takes an idle entry or instantiates and
 * records a new copy, and Retire hides the copy and sets the flag again. Entries whose object is
 * gone stay in the list until the next spawn drops them.
 */
#include "platform/core/ObjectPool.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace eng {

namespace {
constexpr std::size_t kReserved = 256;

// Visits the whole subtree, parents first, inactive children included.
void Respawn(SceneObject& obj) {
    for (const auto& b : obj.components()) b->OnRespawn();
    for (Transform* child : obj.transform()->children()) Respawn(*child->object());
}
}  // namespace

ObjectPool::ObjectPool(Engine& engine) : world_(engine.world()) { entries_.reserve(kReserved); }

// Pass a real object: an entry whose copy is gone reads nullptr and would match a null argument.
ObjectPool::Entry* ObjectPool::Find(const SceneObject* obj) {
    for (Entry& e : entries_)
        if (e.object.Get() == obj) return &e;
    return nullptr;
}

ObjectPool::Entry* ObjectPool::Idle(const Template& t) {
    // Copies that went with their scene are dropped here (erase moves, it does not allocate).
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
    // Templates are matched by address, so two with equal content keep separate copies.
    for (Entry& e : entries_)
        if (e.idle && e.recipe == &t) return &e;
    return nullptr;
}

ObjectPool::Entry& ObjectPool::Keep(const Template& t, SceneObject* obj, bool idle) {
    Transform* tr = obj->transform();
    entries_.push_back(Entry{&t, obj, tr->localPosition, tr->localEulerAngles, tr->localScale, idle});
    return entries_.back();
}

void ObjectPool::Show(Entry& e) {
    SceneObject* obj = e.object.Get();
    Transform* tr = obj->transform();
    tr->localPosition = e.position;
    tr->localEulerAngles = e.euler;
    tr->localScale = e.scale;
    // Cleared before the hooks run, so a spawn made inside one cannot pick this same copy.
    e.idle = false;
    Respawn(*obj);
    obj->SetActive(true);
}

SceneObject* ObjectPool::Spawn(const Template& t) {
    if (Entry* e = Idle(t)) {
        Show(*e);
        return e->object.Get();
    }
    SceneObject* obj = world_.Instantiate(t);
    Keep(t, obj, false);
    return obj;
}

SceneObject* ObjectPool::Spawn(const Template& t, Vec3 position, Quat rotation) {
    if (Entry* e = Idle(t)) {
        SceneObject* obj = e->object.Get();
        e->idle = false;
        Respawn(*obj);
        // Placed after OnRespawn, so the caller's placement wins over one set there, and before
        // SetActive, so OnEnable sees it.
        obj->transform()->localPosition = position;
        obj->transform()->SetLocalRotation(rotation);
        obj->transform()->localScale = e->scale;
        obj->SetActive(true);
        return obj;
    }
    SceneObject* obj = world_.Instantiate(t, position, rotation);
    Keep(t, obj, false);
    return obj;
}

void ObjectPool::Retire(SceneObject* obj) {
    if (!obj) return;
    Entry* e = Find(obj);
    if (!e) {
        world_.Destroy(obj);
        return;
    }
    if (e->idle) return;
    // A retire still waiting from this showing must not end the next one.
    world_.scheduler().ForgetTarget(obj);
    // Set before hiding, so a Retire called from OnDisable returns at the idle check above.
    e->idle = true;
    obj->SetActive(false);
}

void ObjectPool::Retire(SceneObject* obj, float seconds) {
    if (!obj) return;
    // The call holds a raw pointer; naming obj as its target is what lets ForgetTarget drop it.
    world_.scheduler().Invoke(nullptr, "Retire", seconds, [this, obj] { Retire(obj); }, obj);
}

// Adds copies without counting those already idle: two calls for 4 leave 8 if none is spawned
// between.
void ObjectPool::Prewarm(const Template& t, int copies) {
    for (int i = 0; i < copies; ++i) {
        // Built hidden inside one build, so nothing of it wakes before it is first shown.
        world_.BeginBuild();
        SceneObject* obj = world_.Instantiate(t);
        obj->SetActive(false);
        world_.EndBuild();
        Keep(t, obj, true);
    }
}

int ObjectPool::idleCount(const Template& t) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.idle && e.recipe == &t && e.object; }));
}

}  // namespace eng
