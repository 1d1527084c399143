#pragma once
// A node of a scene: name, tag, active flag, a Transform and its behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace eng {

class Behaviour;
class World;
struct Template;

// A scene object's place in its world's slot table, with the slot's generation (see Handle.h).
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no object
};

class SceneObject {
public:
    std::string name;
    std::string tag = "Untagged";

    SceneObject(World& world, std::string name, std::uint64_t id);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }
    ObjectId handleId() const { return handleId_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation changes run OnEnable / OnDisable through the subtree at once.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Child by index, or nullptr.
    SceneObject* child(int i) const { return transform_.ChildObject(i); }
    SceneObject* parentObject() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Destroy requested: the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }
    bool survivesSceneChange() const { return survives_; }
    // The recipe this object was spawned from, if any (copies of a scene object rebuild from it).
    const Template* origin() const { return origin_; }

    void OnParentChanged();

private:
    friend class World;
    Behaviour* Attach(std::unique_ptr<Behaviour> b);

    World* world_;
    std::uint64_t id_;
    ObjectId handleId_;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the world
    bool destroyRequested_ = false;
    bool survives_ = false;
    bool pendingLifecycle_ = false;  // built, but Awake/OnEnable not yet run
    bool dead_ = false;              // torn down; freed at the end of the frame
    const Template* origin_ = nullptr;
};

// Shows or hides an object that may not be there (one a scene was free to leave out).
inline void Show(SceneObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace eng

#include "platform/core/Behaviour.h"

template <class T, class... Args> T* eng::SceneObject::AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* eng::SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
}

template <class T> T* eng::SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* t : transform_.children())
        if (T* p = t->object()->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
void eng::SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* t : transform_.children()) t->object()->GetComponentsInChildren<T>(out, includeInactive);
}
