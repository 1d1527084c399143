#pragma once
#include "platform/EngineInternal.h"
// The 3D pass: sky gradient, lit flat-shaded meshes bent by the curved world and fogged toward
// the horizon, line renderers as ribbons on the road, and the feedback effects that live in the
// world (camera shake, particle bursts, the screen flash over it; a scale punch scales its
// target's transform itself).
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/SceneTarget.h"

namespace eng {
class Engine;
class World;
struct SkyMaterial;
class CurvedWorldController;
class MeshRenderer;
struct Mesh;
}  // namespace eng

namespace eng::sdl {

// The camera of one frame, after shake.
struct FrameCamera {
    Vec3 eye{0.f, 3.f, -8.f};
    Vec3 forward{0.f, 0.f, 1.f};
    Vec3 right{1.f, 0.f, 0.f};
    Vec3 up{0.f, 1.f, 0.f};
    float fovY = 60.f, nearClip = 0.3f, farClip = 600.f, aspect = 16.f / 9.f;
    Mat4 view{1.f}, projection{1.f};
};

class SceneRenderer {
public:
    bool Init(GlslTarget target);
    // Draws the world into the window framebuffer (through the off-screen target).
    void Draw(Engine& engine, int width, int height, const RenderQuality& quality);
    // The current framebuffer is a canvas of the 3D pass's own, which the browser stretches onto
    // the window: the world is drawn at its frame size straight into it (through the off-screen
    // frame only to resolve multisampling), and never stretched by us.
    void SetOwnCanvas(bool on) { ownCanvas_ = on; }
    // A frame without the 3D pass (the UI covers it): nothing drawn, nothing counted.
    void Skip() { drawCalls_ = triangles_ = 0; }

    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }
    const FrameCamera& camera() const { return cam_; }

    // Whether any of a mesh's bounds (lo, hi under `model`) lies between the near plane and the
    // draw distance; `ahead` is its centre's depth.
    static bool InDepthRange(const FrameCamera& cam, const Mat4& model, Vec3 lo, Vec3 hi, float drawDistance,
                             float& ahead);
    // A mesh as the world's batch holds it: in world space, tinted, one vertex per corner.
    struct WorldVertex {
        float p[3];
        float n[3];
        std::uint8_t c[4];
        float bends;  // 1 where the vertex follows the bend
    };
    // Appends a mesh's triangles under `model`; `turnWinding` reverses each one (a mirrored
    // model, so that it culls as the others do), `bothSides` writes each twice, once reversed (a
    // mesh that is not closed, seen from either side). Triangles with an index past the vertices
    // are dropped.
    static void AppendMesh(const Mesh& mesh, const Mat4& model, Color tint, bool bends, bool turnWinding,
                           bool bothSides, std::vector<WorldVertex>& out);
    // The sky gradient toward a view direction (zenith above, ground below the horizon).
    static Color SkyColour(const SkyMaterial& sky, Vec3 dir, Vec3 sunDirection, bool sunGlow);
    // The camera basis for a rig pose: looking down +Z of the rotation, +X to the right.
    static FrameCamera CameraFor(Vec3 eye, Quat rotation, float fovY, float nearClip, float farClip, float aspect);

private:
    struct DynVertex {
        float p[3];
        float n[3];
        std::uint8_t c[4];
    };

    void SetupCamera(Engine& engine, float aspect, const RenderQuality& q);
    void BuildSky(const SkyMaterial& sky, const RenderQuality& q);
    // Fills visible_ (opaque first); returns how many are opaque.
    std::size_t GatherMeshes(Engine& engine, const RenderQuality& q);
    // Opaque: drawn with back faces culled; SeeThrough: drawn with none culled (a see-through
    // solid shows its far side).
    enum class MeshKind { Opaque, SeeThrough };
    // Appends the range's meshes to world_, in world space; returns the vertices added.
    GLsizei AppendMeshes(std::size_t begin, std::size_t end, MeshKind kind);
    // Fills the buffer of a part (0 near, 1 the rest) from world_ and binds it.
    void UploadWorld(int part);
    void DrawWorld(GLint first, GLsizei count, bool cullBackFaces);
    // The first index past visible_[0, end) at which the meshes before it hold `share` of its
    // triangles.
    std::size_t SplitAtTriangleShare(std::size_t end, float share) const;
    void BuildRibbons(Engine& engine);
    void BuildParticles(Engine& engine, const RenderQuality& q);
    void DrawDynamic(GLint first, GLsizei count, float emissive, bool bends);
    void BuildFlash(Engine& engine);
    void PushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color col);

    // Uniform locations of one lit program.
    struct LitUniforms {
        GLint uViewProj = -1, uEye = -1, uAhead = -1, uBend = -1, uBendStrength = -1;
        GLint uSunDir = -1, uSunColor = -1, uAmbient = -1, uFogColor = -1, uFog = -1, uEmissive = -1;
    };
    static constexpr int kPerPixelFog = 0, kPerVertexFog = 1;
    GlProgram lit_[2];
    LitUniforms uniforms_[2];
    const LitUniforms* u_ = &uniforms_[0];  // of the program this frame draws with
    SceneTarget target_;
    GLuint dynVao_ = 0, dynVbo_ = 0;
    std::size_t dynCapacity_ = 0;
    std::vector<DynVertex> dyn_;
    // The nearest opaque meshes (0), then the rest (1), in world space.
    GLuint worldVao_[2] = {}, worldVbo_[2] = {};
    std::size_t worldCapacity_[2] = {};
    std::vector<WorldVertex> world_;
    struct Visible {
        MeshRenderer* renderer;
        Mat4 model;
        float depth;
        bool seeThrough;
    };
    std::vector<Visible> visible_;
    FrameCamera cam_;
    Vec4 bend_{0.f};
    Vec3 bendAhead_{0.f, 0.f, 1.f};
    float fogStart_ = 80.f, fogEnd_ = 420.f;
    int drawCalls_ = 0, triangles_ = 0;
    bool ownCanvas_ = false;
};

}  // namespace eng::sdl
