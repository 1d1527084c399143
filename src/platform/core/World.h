#pragma once
// Every live scene object: those of the active scene and those that survive scene changes.
// Creation, spawning from templates, activation, destruction at the end of the frame, and the
// per-phase dispatch of behaviour hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace eng {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new, active object. Outside a build its components wake as they are added.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Spawn a template. With a parent the template's own local placement is kept under it.
    SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Spawn at a world position and rotation (then parented, keeping that placement).
    SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Copy a scene object by rebuilding its recipe; nullptr (and an error line) if it has none.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    // Takes effect at the end of the frame; children go too.
    void Destroy(SceneObject* obj);
    // After `seconds` of game time (cancelled if the object goes earlier).
    void Destroy(SceneObject* obj, float seconds);
    void DontDestroyOnLoad(SceneObject* obj);

    SceneObject* Find(std::string_view name) const;  // active objects only
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    void Roots(std::vector<SceneObject*>& out) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    bool Contains(const SceneObject* obj) const;
    // The object with this id while it lives, else nullptr (Handle.h reads objects through it).
    SceneObject* Resolve(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation && s.object && !s.object->dead_ ? s.object : nullptr;
    }

    Scheduler& scheduler() { return scheduler_; }

    // While a build is open (scene build, template spawn), new objects collect and wake
    // together when the outermost build closes: Awake then OnEnable, object by object.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    // Whether a wiring mistake (Wiring.h) stops the program: on in debug builds, else logged.
    void SetWiringFatal(bool on) { wiringFatal_ = on; }

    // Frame phases (Engine.h lists their order).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();
    // Scene change: everything that does not survive goes now.
    void UnloadScene();
    void DestroyAll();

    // Behaviour dispatch bookkeeping (used by SceneObject and Behaviour).
    void OnComponentAdded(SceneObject& obj, Behaviour& b);
    void SetActive(SceneObject& obj, bool on);
    void SetEnabled(Behaviour& b, bool on);
    void RefreshHierarchy(SceneObject& obj);

private:
    void Propagate(SceneObject& obj);
    void Wake(SceneObject& obj);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void MarkDestroyed(SceneObject& obj);
    void Teardown(SceneObject& obj);
    void Sweep();

    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    void TakeSlot(SceneObject& obj);
    void FreeSlot(const SceneObject& obj);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Behaviour*> behaviours_;  // dispatch order: attach order; the dead leave at Sweep
    std::vector<Behaviour*> unstarted_;
    std::vector<SceneObject*> pending_;   // built, waiting for EndBuild
    std::vector<SceneObject*> destroyQueue_;
    std::vector<SceneObject*> scratch_;
    Scheduler scheduler_;
    std::uint64_t nextId_ = 1;
    int buildDepth_ = 0;
#ifdef NDEBUG
    bool wiringFatal_ = false;
#else
    bool wiringFatal_ = true;
#endif
    bool needsSweep_ = false;
};

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace eng
