#pragma once
// What the renderer reads: meshes on scene objects, the live camera rig, line renderers, the
// sky, and the curved-world bend. Plain data; the windowed backend draws it, headless ignores it.
#include <cstdint>
#include <functional>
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
    // Closed, with every face wound counter-clockwise around its outward normal: the faces turned
    // away from the camera are hidden behind the others, and an opaque draw may skip them.
    bool solid = false;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Box around every position (zero when there are none); bumps the version.
    void RecomputeBounds();
};

// A picture (sprite) for UI images and backgrounds: RGBA8, rows bottom-up.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
    // Texels at each edge kept unstretched when the picture fills a larger rectangle (nine-slice):
    // its corners are then drawn at their own shape and near their own size at any scale. 0 stretches
    // the whole picture.
    int sliceBorder = 0;
    // A picture made by a function can be painted again at the size it is shown at, so a
    // full-screen background is as sharp as the screen. It paints rows [y0, y1) of the picture at
    // `width` x `height` into `rgba` (RGBA8, bottom-up, the band alone), a band at a time, so no
    // screen's worth of rows is ever held beside the texture. Empty for a picture that exists
    // only as `rgba`.
    std::function<void(int width, int height, int y0, int y1, std::vector<std::uint8_t>& rgba)> paintAt;
};

class MeshRenderer : public Behaviour {
public:
    const Mesh* mesh = nullptr;
    Color color = Color::White();
    bool bends = true;  // follows the curved-world bend (the UI-free 3D world does)
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;
};

// A behaviour that remembers when it was last enabled, so that among equals the one enabled
// last can win (the live camera rig, the live bend). Each kind stamps the order in its own
// OnEnable, from the render settings' one counter.
class EnableOrdered : public Behaviour {
public:
    std::uint64_t enabledOrder() const { return enabledOrder_; }

protected:
    std::uint64_t enabledOrder_ = 0;
};

// A camera rig. The shown one (active and enabled) with the highest priority is live; ties go
// to the one enabled last.
class VirtualCamera : public EnableOrdered {
public:
    int priority = 10;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 600.f;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;
};

// A polyline of settable points. Indices outside 0..positionCount-1 are ignored (reads give zero).
class LineRenderer : public Behaviour {
public:
    float width = 0.25f;
    Color color = Color::Black();
    bool useWorldSpace = true;  // false: points are in the object's own space

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Keeps the points that remain; new ones start at zero. Negative counts mean zero.
    void SetPositionCount(int n);
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;
    // Point i in world space, whichever space the points are kept in.
    Vec3 GetWorldPosition(int i) const;
    const std::vector<Vec3>& points() const { return points_; }
    void OnEnable() override;
    void OnDisable() override;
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

// The curved-world bend, one formula shared by the code and the renderer's vertex shader:
//
//     s = max(0, distanceAhead - bendStart) / kBendUnitDistance
//     offset = (horizontalBendSize, verticalBendSize, 0) * kBendStrength * s * s
//
// distanceAhead is measured along the camera's forward axis (view-space depth). The offset is
// added in world axes: positive horizontal sizes push the far road to the right, negative
// vertical sizes pull it down, so the road falls away from the camera. With sizes of 2 and
// -1.5 a point 300 units ahead moves 18 units sideways and 13.5 units down; at the camera and
// behind it nothing moves.
struct CurvedWorld {
    static constexpr float kBendUnitDistance = 100.f;
    static constexpr float kBendStrength = 1.f;

    static Vec3 Offset(float horizontalBendSize, float verticalBendSize, float bendStart, float distanceAhead) {
        float s = distanceAhead - bendStart;
        if (!(s > 0.f)) return Vec3(0.f);
        s /= kBendUnitDistance;
        float k = kBendStrength * s * s;
        return Vec3(horizontalBendSize * k, verticalBendSize * k, 0.f);
    }
};

class CurvedWorldController : public EnableOrdered {
public:
    float horizontalBendSize = 0.f;
    float verticalBendSize = 0.f;
    float bendStart = 0.f;  // distance ahead of the camera where the bend begins

    // Offset added to a world point `distanceAhead` units in front of the camera (CurvedWorld).
    Vec3 BendOffset(float distanceAhead) const {
        return CurvedWorld::Offset(horizontalBendSize, verticalBendSize, bendStart, distanceAhead);
    }
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;
};

// Scene-wide render state: the sky, and lookups of the live rig, the bend and what to draw.
// The enabled renderers, cameras and bends register themselves here, so the renderer never
// walks the object tree to find them.
class RenderSettings : public Service {
public:
    explicit RenderSettings(Engine&);
    const SkyMaterial* skybox = nullptr;

    static void SetSkybox(const SkyMaterial* sky);
    static const SkyMaterial* GetSkybox();
    // The live camera rig of the world, or nullptr.
    static VirtualCamera* LiveCamera(World& world);
    // The enabled bend controller of the world (the one enabled last), or nullptr.
    static CurvedWorldController* Bend(World& world);

    // Everything enabled, in the order it was enabled.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }

private:
    friend class MeshRenderer;
    friend class LineRenderer;
    friend class VirtualCamera;
    friend class CurvedWorldController;
    VirtualCamera* FindLive(const World& world) const;
    CurvedWorldController* FindBend(const World& world) const;

    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<VirtualCamera*> cameras_;
    std::vector<CurvedWorldController*> bends_;
    std::uint64_t enableCounter_ = 0;
};

// Critically damped smoothing of a vector toward a target: `velocity` is carried from call to
// call; a negative or infinite maxSpeed means no limit. Never overshoots the target. A zero or
// negative time step leaves both the value and the velocity as they are.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace eng
