/*
 * Places box colliders in the world and decides whether two such boxes overlap. A collider joins
 * the physics service's list when enabled and leaves it when disabled; in between, RefreshBox
 * updates its cached box and axis-aligned bounds, which must happen before they are compared.
 * WorldBox takes the full transform matrix instead and touches no cache. Both routes build the box
 * through BoxFrom.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace eng {

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating-axis test over the 15 candidate axes, done in a's frame. The epsilon keeps
    // near-parallel edge pairs (whose cross product vanishes) from inventing a separation.
    constexpr float kEps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds b's axes in a's frame: column j is b.axis[j]. AbsR serves only for the
            // projected radii, so the epsilon can only widen the boxes, never shift them.
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    float ra, rb;

    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // Strictly greater, so touching boxes overlap: two aligned unit boxes with centres 1 apart
        // give 1 against slightly more than 0.5 + 0.5.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // a.axis[i] × b.axis[j]
    ra = ea[1] * AbsR[2][0] + ea[2] * AbsR[1][0];
    // The cross products are not normalised: distance and radii carry the same length factor, so
    // the comparison still holds. For i = j = 0 the axis in a's frame is (0, -R[2][0], R[1][0]),
    // which gives the terms used here.
    rb = eb[1] * AbsR[0][2] + eb[2] * AbsR[0][1];
    if (std::fabs(t[2] * R[1][0] - t[1] * R[2][0]) > ra + rb) return false;
    ra = ea[1] * AbsR[2][1] + ea[2] * AbsR[1][1];
    rb = eb[0] * AbsR[0][2] + eb[2] * AbsR[0][0];
    if (std::fabs(t[2] * R[1][1] - t[1] * R[2][1]) > ra + rb) return false;
    ra = ea[1] * AbsR[2][2] + ea[2] * AbsR[1][2];
    rb = eb[0] * AbsR[0][1] + eb[1] * AbsR[0][0];
    if (std::fabs(t[2] * R[1][2] - t[1] * R[2][2]) > ra + rb) return false;
    ra = ea[0] * AbsR[2][0] + ea[2] * AbsR[0][0];
    rb = eb[1] * AbsR[1][2] + eb[2] * AbsR[1][1];
    if (std::fabs(t[0] * R[2][0] - t[2] * R[0][0]) > ra + rb) return false;
    ra = ea[0] * AbsR[2][1] + ea[2] * AbsR[0][1];
    rb = eb[0] * AbsR[1][2] + eb[2] * AbsR[1][0];
    if (std::fabs(t[0] * R[2][1] - t[2] * R[0][1]) > ra + rb) return false;
    ra = ea[0] * AbsR[2][2] + ea[2] * AbsR[0][2];
    rb = eb[0] * AbsR[1][1] + eb[1] * AbsR[1][0];
    if (std::fabs(t[0] * R[2][2] - t[2] * R[0][2]) > ra + rb) return false;
    ra = ea[0] * AbsR[1][0] + ea[1] * AbsR[0][0];
    rb = eb[1] * AbsR[2][2] + eb[2] * AbsR[2][1];
    if (std::fabs(t[1] * R[0][0] - t[0] * R[1][0]) > ra + rb) return false;
    ra = ea[0] * AbsR[1][1] + ea[1] * AbsR[0][1];
    rb = eb[0] * AbsR[2][2] + eb[2] * AbsR[2][0];
    if (std::fabs(t[1] * R[0][1] - t[0] * R[1][1]) > ra + rb) return false;
    ra = ea[0] * AbsR[1][2] + ea[1] * AbsR[0][2];
    rb = eb[0] * AbsR[2][1] + eb[1] * AbsR[2][0];
    if (std::fabs(t[1] * R[0][2] - t[0] * R[1][2]) > ra + rb) return false;
    return true;
}

namespace {

// Each column of rs is a box axis times its scale, so its length turns a local size into a world
// one: size 2 under scale 3 gives a half extent of 3. A column of zero length keeps the default
// axis with a half extent of 0, which avoids a division by zero.
OrientedBox BoxFrom(const glm::mat3& rs, Vec3 translation, Vec3 center, Vec3 size) {
    OrientedBox box;
    box.center = rs * center + translation;
    for (int i = 0; i < 3; ++i) {
        Vec3 col = rs[i];
        float len = glm::length(col);
        if (len > 0.f) box.axis[i] = col / len;
        box.half[i] = 0.5f * std::fabs(size[i]) * len;
    }
    return box;
}

}  // namespace

OrientedBox Collider::WorldBox() const {
    Mat4 m = transform()->LocalToWorld();
    return BoxFrom(glm::mat3(m), Vec3(m[3]), center, size);
}

void Collider::OnEnable() { Engine::Current().Get<Physics>().Register(*this); }

void Collider::OnDisable() {
    // With no current engine, or no physics service in it, there is no list to leave.
    if (!Engine::HasCurrent()) return;
    if (Physics* p = Engine::Current().Find<Physics>()) p->Unregister(*this);
}

void Collider::Inspect(Inspector& out) const {
    out.Field("isTrigger", isTrigger);
    out.Field("center.x", center.x);
    out.Field("center.y", center.y);
    out.Field("center.z", center.z);
    out.Field("size.x", size.x);
    out.Field("size.y", size.y);
    out.Field("size.z", size.z);
}

}  // namespace eng

namespace eng {

void Collider::RefreshBox() {
    // Traffic moves every step but seldom turns or scales: a move only shifts the box, so
    // the rotation work is redone only when an angle, a scale, the parent chain or the box's
    // own centre or size changed.
    bool turned = chainDepth_ < 0 || cachedCenter_ != center || cachedSize_ != size;
    bool moved = false;
    int depth = 0;
    const Transform* p = transform();
    // Index 0 is the object's own transform and higher indices are its ancestors. If p is still
    // set after the loop, the chain has more than kChainCache levels.
    for (; p && depth < kChainCache; p = p->parent(), ++depth) {
        ChainLink& link = chain_[depth];
        // The pointer is compared too, so a new parent with the same angles and scale is still
        // noticed.
        if (link.t != p || link.euler != p->localEulerAngles || link.scale != p->localScale) {
            link.t = p;
            link.euler = p->localEulerAngles;
            link.scale = p->localScale;
            glm::mat3& rs = frames_[depth].rotScale;
            rs = glm::mat3_cast(EulerToQuat(link.euler));
            // Scaling the columns gives rotation × scale, so the scale applies before the turn.
            rs[0] *= link.scale.x;
            rs[1] *= link.scale.y;
            rs[2] *= link.scale.z;
            turned = true;
        }
        if (link.position != p->localPosition) {
            link.position = p->localPosition;
            moved = true;
        }
    }
    if (p) {
        // Deeper than the cache holds: the plain way, every step.
        box_ = WorldBox();
        // Forces a full rebuild once the chain fits again, since the composed matrices were not
        // updated on this path.
        chainDepth_ = -1;
        extent_ = Vec3(0.f);
        // Half size of the bounds along each world axis. A box with half extents 0.5 turned 45
        // degrees about z reaches about 0.707 along x and y.
        for (int i = 0; i < 3; ++i) extent_ += glm::abs(box_.axis[i]) * box_.half[i];
    } else {
        // Removing the topmost parent leaves the remaining links unchanged, so only the depth
        // reveals it.
        if (depth != chainDepth_) turned = true;
        if (!turned && !moved) return;
        Vec3 translation(0.f);
        if (turned) {
            glm::mat3 rs(1.f);
            // Runs from the root down. A level's position is affected only by the levels above it,
            // so rs is stored and applied before this level's own matrix is multiplied in. A child
            // at x = 3 under an unturned root at x = 10 with scale 2 ends at 10 + 2 * 3 = 16.
            for (int i = depth - 1; i >= 0; --i) {
                frames_[i].above = rs;
                translation += rs * chain_[i].position;
                rs = rs * frames_[i].rotScale;
            }
            box_ = BoxFrom(rs, translation, center, size);
            // Kept apart from the translation so that a later move can add a new translation to
            // it.
            turnedCenter_ = box_.center - translation;
            extent_ = Vec3(0.f);
            for (int i = 0; i < 3; ++i) extent_ += glm::abs(box_.axis[i]) * box_.half[i];
            chainDepth_ = depth;
            cachedCenter_ = center;
            cachedSize_ = size;
        } else {
            // No angle or scale changed, so the stored matrices still hold and only the positions
            // are summed again.
            for (int i = depth - 1; i >= 0; --i) translation += frames_[i].above * chain_[i].position;
            box_.center = turnedCenter_ + translation;
        }
    }
    aabbMin_ = box_.center - extent_;
    aabbMax_ = box_.center + extent_;
}

}  // namespace eng
