// Inspection and point handling of the render components; their registration with
// RenderSettings is in RenderSettings.cpp.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

namespace eng {

// The box starts from the first position and not from zero, so a mesh away from the origin gets a
// tight box: x values of 5 and 8 give 5 to 8, not 0 to 8.
void Mesh::RecomputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0.f);
    } else {
        boundsMin = boundsMax = positions.front();
        for (const Vec3& p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
    // Bumped even when the box comes out the same, so a call after editing only colours or indices
    // also marks the mesh as changed.
    ++version;
}

void MeshRenderer::Inspect(Inspector& out) const {
    out.Field("mesh", mesh ? std::string_view(mesh->name) : std::string_view());
    out.Field("bends", bends);
}

void VirtualCamera::Inspect(Inspector& out) const {
    out.Field("priority", priority);
    out.Field("fieldOfView", fieldOfView);
}

// A negative count becomes 0 before the cast, since -1 as a size_t would ask for an enormous
// vector.
void LineRenderer::SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<std::size_t>(n) : 0u, Vec3(0.f)); }

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points_[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[static_cast<std::size_t>(i)] : Vec3(0.f);
}

Vec3 LineRenderer::GetWorldPosition(int i) const {
    Vec3 p = GetPosition(i);
    // A line without an object has no transform to apply, so its point is returned as stored.
    if (useWorldSpace || !object()) return p;
    return object()->transform()->TransformPoint(p);
}

void LineRenderer::Inspect(Inspector& out) const {
    out.Field("positionCount", positionCount());
    out.Field("width", width);
    out.Field("useWorldSpace", useWorldSpace);
}

void CurvedWorldController::Inspect(Inspector& out) const {
    out.Field("horizontalBendSize", horizontalBendSize);
    out.Field("verticalBendSize", verticalBendSize);
}

}  // namespace eng
