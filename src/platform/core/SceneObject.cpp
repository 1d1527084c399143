/*
 * Passes activation, timing and hierarchy calls from objects and behaviours on to the world and
 * its scheduler. A behaviour reaches them through object_, which Attach sets after construction,
 * so its constructor must not use these methods.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string n, std::uint64_t id)
    : name(std::move(n)), world_(&world), id_(id), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool on) { world_->SetActive(*this, on); }

SceneObject* SceneObject::parentObject() const {
    return transform_.parent() ? transform_.parent()->object() : nullptr;
}

Behaviour* SceneObject::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    components_.push_back(std::move(b));
    // The owner link and the list entry are in place first, so whatever the world does here can
    // already find the behaviour through its object.
    world_->OnComponentAdded(*this, *raw);
    return raw;
}

void SceneObject::OnParentChanged() { world_->RefreshHierarchy(*this); }

Transform* Behaviour::transform() const { return object_->transform(); }

void Behaviour::SetEnabled(bool on) { object_->world().SetEnabled(*this, on); }

// Reports the lifecycle state, not the flag: enabled() can be true while this is false, as under
// an inactive parent.
bool Behaviour::isActiveAndEnabled() const { return live_; }

void Behaviour::Invoke(std::string_view method, float seconds, std::function<void()> call) {
    object_->world().scheduler().Invoke(this, method, seconds, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view method) { object_->world().scheduler().CancelInvoke(this, method); }

bool Behaviour::IsInvoking(std::string_view method) const {
    return object_->world().scheduler().IsInvoking(this, method);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return object_->world().scheduler().StartRoutine(this, std::move(routine));
}

// Only the id is passed, not this behaviour as in the calls around it, so the id alone picks the
// routine.
void Behaviour::StopRoutine(RoutineId id) { object_->world().scheduler().StopRoutine(id); }

void Behaviour::StopAllRoutines() { object_->world().scheduler().StopRoutines(this); }

}  // namespace eng
