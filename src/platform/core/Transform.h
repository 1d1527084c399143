#pragma once
// Place of a scene object: local position, Euler rotation in degrees and scale, relative to its
// parent; children are kept in order and reached by index.
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    Vec3 localPosition{0.f};
    Vec3 localEulerAngles{0.f};
    Vec3 localScale{1.f};

    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* object() const { return object_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when i is out of range.
    Transform* GetChild(int i) const;
    SceneObject* ChildObject(int i) const;
    int GetSiblingIndex() const;
    const std::vector<Transform*>& children() const { return children_; }

    // Reparent; with worldPositionStays the world placement is kept, otherwise the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    Quat localRotation() const { return EulerToQuat(localEulerAngles); }
    void SetLocalRotation(Quat q) { localEulerAngles = QuatToEuler(q); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Move by delta, given in the object's own axes (Self) or the world's.
    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

private:
    friend class World;
    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
