/*
 * Owns the scene objects and drives their behaviours from Awake to OnDestroy. Objects made inside
 * a build wait in pending_ until the outermost EndBuild checks their wiring and wakes them
 * together. After that, activity and enabled changes pass through Wake, Enable and Disable, and
 * the Run methods call only behaviours that are live and started. Destruction has stages: Destroy
 * queues, Teardown sends the last callbacks and marks the object dead, and Sweep frees the memory.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Wiring.h"
#include "platform/log/Log.h"

namespace eng {

World::World() {
    objects_.reserve(1024);
    slots_.reserve(1024);
    freeSlots_.reserve(1024);
    behaviours_.reserve(2048);
    unstarted_.reserve(256);
    pending_.reserve(256);
    destroyQueue_.reserve(64);
    scratch_.reserve(64);
}

World::~World() { DestroyAll(); }

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name), nextId_++);
    SceneObject* obj = owned.get();
    TakeSlot(*obj);
    objects_.push_back(std::move(owned));
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->children_.push_back(&obj->transform_);
    }
    // A new object is active unless its parent is inactive in the hierarchy.
    obj->activeInHierarchy_ = !parent || parent->object()->activeInHierarchy_;
    if (building()) {
        // Holds back Awake and OnEnable until EndBuild, so the build can set fields after adding
        // components.
        obj->pendingLifecycle_ = true;
        pending_.push_back(obj);
    }
    return obj;
}

SceneObject* World::Instantiate(const Template& t, Transform* parent) {
    BeginBuild();
    SceneObject* obj = CreateObject(t.name);
    // Only the address is kept, so the template must outlive any later copy of this object.
    obj->origin_ = &t;
    if (t.build) t.build(*obj);
    // Attached before EndBuild, so Awake already sees the final hierarchy. The local values stay
    // as the recipe set them.
    if (parent) obj->transform_.SetParent(parent, false);
    EndBuild();
    return obj;
}

SceneObject* World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    BeginBuild();
    SceneObject* obj = CreateObject(t.name);
    obj->origin_ = &t;
    if (t.build) t.build(*obj);
    // Set before the parent is attached, so both are world values; SetParent then converts them to
    // local ones.
    obj->transform_.localPosition = position;
    obj->transform_.SetLocalRotation(rotation);
    if (parent) obj->transform_.SetParent(parent, true);
    EndBuild();
    return obj;
}

// Runs the template again, so of the changes made to the original since it was built only the name
// is carried over.
SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    if (!original.origin_) {
        Log::Error("Cannot copy '" + original.name + "': it was not built from a template");
        return nullptr;
    }
    SceneObject* copy = Instantiate(*original.origin_, parent);
    copy->name = original.name;
    return copy;
}

void World::TakeSlot(SceneObject& obj) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = &obj;
    // The id pairs the slot with its generation. FreeSlot raises the generation, so an id from a
    // former object no longer matches once the slot is reused.
    obj.handleId_ = {index, slots_[index].generation};
}

void World::FreeSlot(const SceneObject& obj) {
    Slot& s = slots_[obj.handleId_.index];
    s.object = nullptr;
    // Generation 0 means "no object"; a slot that wraps round skips it.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(obj.handleId_.index);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (buildDepth_ == 0) return;
    // Only the outermost build wakes objects: a template spawned inside a scene build wakes with
    // the scene.
    if (--buildDepth_ > 0) return;
    std::vector<SceneObject*> batch;
    // Taken out first, because an Awake below may spawn a template, whose own build fills pending_
    // and empties it again.
    batch.swap(pending_);
    // Everything a scene or template build made is wired by now: check it before it wakes.
    for (SceneObject* obj : batch) {
        if (obj->dead_) continue;
        for (const auto& b : obj->components_) {
            Wiring w(*b, wiringFatal_);
            b->CheckWiring(w);
        }
    }
    // Cleared for the whole batch before anything wakes, so an Awake that activates or extends
    // another object of the batch takes effect at once.
    for (SceneObject* obj : batch) {
        if (obj->dead_) continue;
        obj->pendingLifecycle_ = false;
    }
    for (SceneObject* obj : batch)
        if (!obj->dead_) Wake(*obj);
    if (pending_.empty()) {
        batch.clear();
        pending_.swap(batch);  // keep the reserved storage
    }
}

void World::Wake(SceneObject& obj) {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        // Tested on each turn, since an Awake or OnEnable may switch the object off. The remaining
        // components then wait for the next activation.
        if (!obj.activeInHierarchy_ || obj.dead_) return;
        Behaviour& b = *obj.components_[i];
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        if (b.enabled_ && !b.live_ && obj.activeInHierarchy_) Enable(b);
    }
}

void World::Enable(Behaviour& b) {
    // Set before the callback, so a behaviour that disables itself in OnEnable is seen as live and
    // gets its OnDisable.
    b.live_ = true;
    // One that is switched off and on again before its Start is queued twice; RunStarts drops the
    // second entry.
    if (!b.started_) unstarted_.push_back(&b);
    b.OnEnable();
}

void World::Disable(Behaviour& b) {
    b.live_ = false;
    b.OnDisable();
}

void World::OnComponentAdded(SceneObject& obj, Behaviour& b) {
    behaviours_.push_back(&b);
    // EndBuild wakes a component on a pending object, and Propagate one on an inactive object when
    // it becomes active.
    if (obj.pendingLifecycle_ || !obj.activeInHierarchy_) return;
    b.awoken_ = true;
    b.Awake();
    // Awake may have toggled the behaviour and made it live already; the last test prevents a
    // second OnEnable.
    if (b.enabled_ && obj.activeInHierarchy_ && !b.live_) Enable(b);
}

void World::SetActive(SceneObject& obj, bool on) {
    if (obj.activeSelf_ == on || obj.dead_) return;
    obj.activeSelf_ = on;
    Propagate(obj);
}

void World::RefreshHierarchy(SceneObject& obj) { Propagate(obj); }

void World::Propagate(SceneObject& obj) {
    Transform* parent = obj.transform_.parent_;
    bool now = obj.activeSelf_ && !obj.dead_ && (!parent || parent->object()->activeInHierarchy_);
    // No change here means none below either, so the walk down the subtree can stop.
    if (now == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = now;
    if (!obj.pendingLifecycle_) {
        if (now) {
            Wake(obj);
        } else {
            for (std::size_t i = 0; i < obj.components_.size(); ++i) {
                Behaviour& b = *obj.components_[i];
                if (b.live_) {
                    Disable(b);
                    // Deactivating the object ends its routines but leaves its deferred calls
                    // scheduled. SetEnabled(false) by itself stops neither.
                    scheduler_.StopRoutines(&b);
                }
            }
        }
    }
    // Children follow their parent, so a parent wakes before they do.
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i)
        Propagate(*obj.transform_.children_[i]->object());
}

void World::SetEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on) return;
    b.enabled_ = on;
    SceneObject& obj = *b.object_;
    if (obj.pendingLifecycle_ || obj.dead_) return;
    if (on && obj.activeInHierarchy_) {
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        if (!b.live_) Enable(b);
    } else if (!on && b.live_) {
        Disable(b);
    }
}

void World::Destroy(SceneObject* obj) {
    // MarkDestroyed flags the whole subtree, so a later Destroy of a child is ignored: the
    // parent's teardown covers it.
    if (!obj || obj->destroyRequested_ || obj->dead_) return;
    MarkDestroyed(*obj);
    destroyQueue_.push_back(obj);
}

void World::Destroy(SceneObject* obj, float seconds) {
    if (!obj) return;
    // Passing obj as the target lets ForgetTarget cancel this call if the object is torn down
    // sooner, so the stored pointer is not used after that.
    scheduler_.Invoke(nullptr, "Destroy", seconds, [this, obj] { Destroy(obj); }, obj);
}

void World::MarkDestroyed(SceneObject& obj) {
    obj.destroyRequested_ = true;
    for (Transform* c : obj.transform_.children_) MarkDestroyed(*c->object());
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    Transform* t = obj->transform();
    while (t->parent()) t = t->parent();
    // The flag goes on the topmost ancestor because UnloadScene looks only at roots, so the whole
    // tree is kept.
    t->object()->survives_ = true;
}

void World::Teardown(SceneObject& obj) {
    if (obj.dead_) return;
    obj.destroyRequested_ = true;
    // All the components are disabled before the first OnDestroy runs.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Behaviour& b = *obj.components_[i];
        if (b.live_) Disable(b);
    }
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Behaviour& b = *obj.components_[i];
        // A behaviour that never woke gets no OnDestroy, but its scheduled work is dropped all the
        // same.
        if (b.awoken_) b.OnDestroy();
        scheduler_.ForgetOwner(&b);
    }
    scheduler_.ForgetTarget(&obj);
    obj.dead_ = true;
    obj.activeInHierarchy_ = false;
    // Children first lose their parent link so that nothing walks into freed memory.
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i)
        Teardown(*obj.transform_.children_[i]->object());
    // A dead parent is left alone: its own Teardown loop is walking children_, and an erase here
    // would make it skip a sibling.
    if (Transform* p = obj.transform_.parent_; p && !p->object()->dead_) {
        auto& s = p->children_;
        s.erase(std::remove(s.begin(), s.end(), &obj.transform_), s.end());
    }
    needsSweep_ = true;
}

void World::Sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    auto deadB = [](Behaviour* b) { return b->object_->dead_; };
    // These lists are filtered before objects_ because the test reads the owning object, which the
    // last erase frees.
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), deadB), behaviours_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), deadB), unstarted_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](SceneObject* o) { return o->dead_; }),
                   pending_.end());
    for (const auto& o : objects_)
        if (o->dead_) FreeSlot(*o);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<SceneObject>& o) {
                       return o->dead_;
                   }),
                   objects_.end());
}

void World::FlushDestroys() {
    // An OnDestroy may ask for further destroys. They land in the emptied queue and are handled in
    // the next round, before Sweep frees anything.
    while (!destroyQueue_.empty()) {
        scratch_.clear();
        scratch_.swap(destroyQueue_);
        for (SceneObject* obj : scratch_) Teardown(*obj);
    }
    scratch_.clear();
    Sweep();
}

void World::UnloadScene() {
    // Collected first, because callbacks during Teardown may create objects and so change
    // objects_.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform_.parent_ && !o->survives_) roots.push_back(o.get());
    for (SceneObject* r : roots) Teardown(*r);
    // Also carries out destroys queued earlier and frees the old scene before Switch builds the
    // new one.
    FlushDestroys();
}

void World::DestroyAll() {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform_.parent_) roots.push_back(o.get());
    for (SceneObject* r : roots) Teardown(*r);
    // Every tree has been torn down by now, survivors included, so the queued pointers are dropped
    // before Sweep frees their objects.
    destroyQueue_.clear();
    Sweep();
    scheduler_.Clear();
}

// Goes through objects in creation order and returns the first active match.
SceneObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

void World::Roots(std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform_.parent_) out.push_back(o.get());
}

// obj is only compared, never dereferenced, so it need not point to a living object.
bool World::Contains(const SceneObject* obj) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const std::unique_ptr<SceneObject>& o) { return o.get() == obj && !o->dead_; });
}

void World::RunStarts() {
    // The size is read on each turn, so behaviours that become live during a Start are started in
    // this same pass.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b->started_ || b->object_->dead_) {
            // Entries are blanked rather than erased to keep the indices steady; the erase at the
            // end removes them together.
            unstarted_[i] = nullptr;
            continue;
        }
        if (!b->live_) continue;  // starts when it is first enabled
        b->started_ = true;
        unstarted_[i] = nullptr;
        b->Start();
    }
    unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), nullptr), unstarted_.end());
}

void World::RunFixedUpdate() {
    // Goes in the order the components were added. One added during the walk is reached but
    // skipped until RunStarts has started it.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->live_ && b->started_) b->FixedUpdate();
    }
}

// An object destroyed during this walk still gets its turn, as Destroy only queues it for
// FlushDestroys.
void World::RunUpdate() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->live_ && b->started_) b->Update();
    }
}

void World::RunLateUpdate() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->live_ && b->started_) b->LateUpdate();
    }
}

}  // namespace eng
