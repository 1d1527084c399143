/*
 * Computes world placement from local values by walking up the parent links each time; nothing is
 * cached, so a change to a parent shows at once in all its descendants. The setters go the other
 * way and turn world values into local ones through the parent. Rotation is stored as Euler angles
 * and converted to a quaternion whenever it is needed. SetParent keeps parent_ and the parent's
 * children_ list in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace eng {

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

SceneObject* Transform::ChildObject(int i) const {
    Transform* t = GetChild(i);
    return t ? t->object() : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as its own child here, which also stops SetParent from parenting it to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // Read before the links change, since afterwards these would be worked out through the new
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 2 under a parent of scale 4 becomes local 0.5. An axis where the parent's
        // scale is 0 takes the world value, which avoids a division by zero.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Comes last, so the object sees the final links and placement.
    object_->OnParentChanged();
}

Mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved: x = 1 with scale 2, no rotation and
    // position 5 lands at 7.
    Mat4 m = glm::translate(Mat4(1.f), localPosition);
    m *= glm::mat4_cast(localRotation());
    return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    // Each ancestor multiplies from the left, so its matrix is applied after those below it.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vec3(parent_->LocalToWorld() * Vec4(localPosition, 1.f));
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = localRotation();
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation() * q;
    return q;
}

void Transform::SetRotation(Quat world) {
    Quat local = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    SetLocalRotation(local);
}

// Multiplies the scales axis by axis and leaves out the rotations between the levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale;
    return s;
}

Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }

// Applies rotation only, so the length of the vector is kept; TransformPoint adds scale and
// position.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.f));
}

// Inverts the whole chain, so no scale along it may be 0. SetPosition depends on this when there
// is a parent.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.f));
}

void Transform::Translate(Vec3 delta, Space space) {
    Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    if (!parent_) {
        localPosition += worldDelta;
    } else {
        // Express the world-space step in the parent's frame (undoing its rotation and scale).
        Vec3 d = glm::inverse(parent_->rotation()) * worldDelta;
        // Under a parent of scale 2, a world step of 1 becomes a local step of 0.5.
        Vec3 ps = parent_->lossyScale();
        localPosition += Vec3(ps.x != 0 ? d.x / ps.x : d.x, ps.y != 0 ? d.y / ps.y : d.y,
                              ps.z != 0 ? d.z / ps.z : d.z);
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation() * r);
    } else {
        SetRotation(r * rotation());
    }
}

}  // namespace eng
