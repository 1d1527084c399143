#pragma once
// A component attached to a scene object. The engine calls its hooks in the order of the frame
// loop (see Engine.h); the defaults do nothing.
#include <functional>
#include <string_view>

#include "platform/core/Routine.h"

namespace eng {

class SceneObject;
class Transform;
class Collider;
class Wiring;

// What a component shows to tools (the scene dump, tests): its visible state as named values.
class Inspector {
public:
    virtual ~Inspector() = default;
    virtual void Field(const char* name, std::string_view value) = 0;
    virtual void Field(const char* name, double value) = 0;
    virtual void Field(const char* name, bool value) = 0;
    void Field(const char* name, const char* value) { Field(name, std::string_view(value)); }
    void Field(const char* name, float value) { Field(name, static_cast<double>(value)); }
    void Field(const char* name, int value) { Field(name, static_cast<double>(value)); }
};

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Before a kept copy is shown again by the object pool (ObjectPool.h): reset what belongs
    // to one showing. Runs before the OnEnable of that showing.
    virtual void OnRespawn() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Visible state for the scene dump; the default shows nothing.
    virtual void Inspect(Inspector& /*out*/) const {}
    // The references the scene must have given this behaviour (Wiring.h); checked once, when
    // the objects it was built with wake.
    virtual void CheckWiring(Wiring& /*w*/) const {}

    SceneObject* object() const { return object_; }
    Transform* transform() const;

    // Whether the hooks run: own flag and the object's active-in-hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Deferred call of a named method after `seconds` of game time. The name is what the log
    // and CancelInvoke see; destroying the owner cancels it.
    void Invoke(std::string_view method, float seconds, std::function<void()> call);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    // Timed routines run until their first wait at once, then resume in game time.
    // Deactivating the object stops them.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
};

}  // namespace eng

#include "platform/core/SceneObject.h"

template <class T> T* eng::Behaviour::GetComponent() const { return object_->GetComponent<T>(); }
