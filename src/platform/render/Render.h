#pragma once
// What the renderer reads: meshes on scene objects, the live camera rig, line renderers, the
// sky, and the curved-world bend. Plain data; the windowed backend draws it, headless ignores it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

// Flat-shaded triangles with a colour per vertex (the object's colour multiplies it).
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // one per vertex (faces are flat: vertices are not shared)
    std::vector<Color> colors;   // one per vertex
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0.f}, boundsMax{0.f};
    std::uint64_t version = 0;   // bumped when the data changes, so the renderer re-uploads

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void RecomputeBounds();
};

// A picture (sprite) for UI images and backgrounds: RGBA8, rows bottom-up.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
};

class MeshRenderer : public Behaviour {
public:
    const Mesh* mesh = nullptr;
    Color color = Color::White();
    bool bends = true;  // follows the curved-world bend (the UI-free 3D world does)
    void Inspect(Inspector& out) const override;
};

// A camera rig. The shown one (active and enabled) with the highest priority is live; ties go
// to the one enabled last.
class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 600.f;

    void OnEnable() override;
    void Inspect(Inspector& out) const override;
    std::uint64_t enabledOrder() const { return enabledOrder_; }

private:
    std::uint64_t enabledOrder_ = 0;
};

class LineRenderer : public Behaviour {
public:
    float width = 0.25f;
    Color color = Color::Black();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;
    const std::vector<Vec3>& points() const { return points_; }
    void Inspect(Inspector& out) const override;

private:
    std::vector<Vec3> points_;
};

// The scene's sky material: a vertical gradient and the fog that blends the far road into it.
struct SkyMaterial {
    std::string name;
    Color zenith{0.25f, 0.45f, 0.85f, 1.f};
    Color horizon{0.75f, 0.85f, 0.95f, 1.f};
    Color ground{0.35f, 0.35f, 0.3f, 1.f};
    Color fog{0.75f, 0.85f, 0.95f, 1.f};
    float fogStart = 80.f;
    float fogEnd = 420.f;
    Vec3 sunDirection{-0.3f, -1.f, 0.4f};
    Color sunColor{1.f, 0.97f, 0.9f, 1.f};
    Color ambient{0.45f, 0.45f, 0.5f, 1.f};
};

// The curved-world bend: world points are pushed sideways and down by the square of their
// distance ahead of the camera, scaled by these sizes (units per 1000 units squared... see
// BendOffset).
class CurvedWorldController : public Behaviour {
public:
    float horizontalBendSize = 0.f;
    float verticalBendSize = 0.f;
    float bendStart = 0.f;  // distance ahead of the camera where the bend begins

    // Offset added to a world point `distanceAhead` units in front of the camera.
    Vec3 BendOffset(float distanceAhead) const;
    void Inspect(Inspector& out) const override;
};

// Scene-wide render state: the sky, and lookups of the live rig and the bend.
class RenderSettings : public Service {
public:
    explicit RenderSettings(Engine&) {}
    const SkyMaterial* skybox = nullptr;

    static void SetSkybox(const SkyMaterial* sky);
    static const SkyMaterial* GetSkybox();
    // The live camera rig of the world, or nullptr.
    static VirtualCamera* LiveCamera(World& world);
    static CurvedWorldController* Bend(World& world);
};

// Critically damped smoothing of a vector toward a target: `velocity` is carried from call to
// call; a negative or infinite maxSpeed means no limit. Never overshoots the target.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace eng
