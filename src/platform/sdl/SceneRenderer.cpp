#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/Render.h"

namespace eng::sdl {
namespace {

// The bend is CurvedWorld::Offset, per vertex: the same formula with the same constants.
// Faces are flat (one normal per face), so lighting per vertex is exact and leaves the
// rasteriser one mix per pixel; the fog factor is per vertex too. The low quality folds the fog
// into the vertex colour as well (FOG_PER_VERTEX), which leaves the rasteriser nothing but the
// colour to interpolate: across a triangle the fog then blends linearly, a difference of a few
// levels on the largest ground faces.
const char* kLitVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uAhead;  // the camera's forward axis
uniform vec4 uBend;   // horizontal size, vertical size, start distance, 1 / unit distance
uniform float uBendStrength;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec2 uFog;
uniform float uEmissive;
in vec3 aPos;
in vec3 aNormal;
in vec4 aColor;
in float aBends;  // 1 where the vertex follows the bend
out vec4 vColor;
#ifdef FOG_PER_VERTEX
uniform vec3 uFogColor;
#else
out float vFog;
#endif

vec3 BendOffset(float distanceAhead) {
    float s = max(distanceAhead - uBend.z, 0.0) * uBend.w;
    float k = uBendStrength * s * s;
    return vec3(uBend.x * k, uBend.y * k, 0.0);
}

void main() {
    vec4 world = vec4(aPos, 1.0);
    float ahead = dot(world.xyz - uEye, uAhead);
    float dist = length(world.xyz - uEye);
    world.xyz += BendOffset(ahead) * aBends;
    vec3 n = normalize(aNormal);
    vec4 base = aColor;
    vec3 lit = base.rgb * (uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0));
    vColor = vec4(mix(lit, base.rgb, uEmissive), base.a);
    float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#ifdef FOG_PER_VERTEX
    vColor.rgb = mix(vColor.rgb, uFogColor, f * f * (3.0 - 2.0 * f));
#else
    vFog = f * f * (3.0 - 2.0 * f);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
uniform vec3 uFogColor;
in vec4 vColor;
in float vFog;
out vec4 fragColor;

void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a);
}
)";

const char* const kLitAttributes[] = {"aPos", "aNormal", "aColor", "aBends", nullptr};
constexpr GLuint kBendsAttribute = 3;

const SkyMaterial& DefaultSky() {
    static const SkyMaterial sky{};
    return sky;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

void Set3(GLint loc, Vec3 v) { gl::Uniform3f(loc, v.x, v.y, v.z); }
void Set3(GLint loc, Color c) { gl::Uniform3f(loc, c.r, c.g, c.b); }

}  // namespace

bool SceneRenderer::Init(GlslTarget target) {
    const std::string fastVertex = std::string("#define FOG_PER_VERTEX 1\n") + kLitVertex;
    if (!lit_[kPerPixelFog].Build("lit", target, kLitVertex, kLitFragment, kLitAttributes)) return false;
    if (!lit_[kPerVertexFog].Build("lit, fog per vertex", target, fastVertex.c_str(), kVertexColourFragment, kLitAttributes))
        return false;
    if (!target_.Init(target)) return false;
    for (int i = 0; i < 2; ++i) {
        const GlProgram& p = lit_[i];
        LitUniforms& u = uniforms_[i];
        u.uViewProj = p.Uniform("uViewProj");
        u.uEye = p.Uniform("uEye");
        u.uAhead = p.Uniform("uAhead");
        u.uBend = p.Uniform("uBend");
        u.uBendStrength = p.Uniform("uBendStrength");
        u.uSunDir = p.Uniform("uSunDir");
        u.uSunColor = p.Uniform("uSunColor");
        u.uAmbient = p.Uniform("uAmbient");
        u.uFogColor = p.Uniform("uFogColor");
        u.uFog = p.Uniform("uFog");
        u.uEmissive = p.Uniform("uEmissive");
    }
    u_ = &uniforms_[kPerPixelFog];
    gl::GenVertexArrays(1, &dynVao_);
    gl::GenBuffers(1, &dynVbo_);
    gl::BindVertexArray(dynVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    dynCapacity_ = 8192;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_ * sizeof(DynVertex)), nullptr,
                   GL_DYNAMIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), reinterpret_cast<void*>(12));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynVertex), reinterpret_cast<void*>(24));
    gl::BindVertexArray(0);
    dyn_.reserve(dynCapacity_);
    visible_.reserve(1024);  // a run shows a few hundred meshes

    for (int part = 0; part < 2; ++part) {
        gl::GenVertexArrays(1, &worldVao_[part]);
        gl::GenBuffers(1, &worldVbo_[part]);
        gl::BindVertexArray(worldVao_[part]);
        gl::BindBuffer(GL_ARRAY_BUFFER, worldVbo_[part]);
        // Room for a run's busiest stretch at the top level (about 9,000 vertices near and
        // 17,000 in the rest) and a little more; a bigger world grows a buffer once.
        worldCapacity_[part] = part == 0 ? 12288 : 24576;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(worldCapacity_[part] * sizeof(WorldVertex)), nullptr,
                       GL_DYNAMIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(0));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(12));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex), reinterpret_cast<void*>(24));
        gl::EnableVertexAttribArray(kBendsAttribute);
        gl::VertexAttribPointer(kBendsAttribute, 1, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                                reinterpret_cast<void*>(28));
    }
    gl::BindVertexArray(0);
    // One part at a time passes through it, so it needs what the larger part's buffer holds.
    world_.reserve(worldCapacity_[1]);
    return true;
}

FrameCamera SceneRenderer::CameraFor(Vec3 eye, Quat rotation, float fovY, float nearClip, float farClip,
                                     float aspect) {
    FrameCamera c;
    c.eye = eye;
    c.forward = glm::normalize(rotation * Vec3(0, 0, 1));
    c.right = glm::normalize(rotation * Vec3(1, 0, 0));
    c.up = glm::normalize(rotation * Vec3(0, 1, 0));
    c.fovY = fovY;
    c.nearClip = nearClip;
    c.farClip = std::max(farClip, nearClip + 0.01f);
    c.aspect = aspect;
    // View space: x right, y up, z ahead (depth grows away from the eye).
    Mat4 v(1.f);
    v[0][0] = c.right.x;   v[1][0] = c.right.y;   v[2][0] = c.right.z;
    v[0][1] = c.up.x;      v[1][1] = c.up.y;      v[2][1] = c.up.z;
    v[0][2] = c.forward.x; v[1][2] = c.forward.y; v[2][2] = c.forward.z;
    v[3][0] = -glm::dot(c.right, eye);
    v[3][1] = -glm::dot(c.up, eye);
    v[3][2] = -glm::dot(c.forward, eye);
    c.view = v;
    c.projection = glm::perspectiveLH_NO(glm::radians(fovY), aspect, c.nearClip, c.farClip);
    return c;
}

void SceneRenderer::SetupCamera(Engine& engine, float aspect, const RenderQuality& q) {
    World& world = engine.world();
    Vec3 eye(0.f, 3.f, -8.f);
    Quat rot = EulerToQuat(Vec3(12.f, 0.f, 0.f));
    float fov = 60.f, nearClip = 0.3f, farClip = 600.f;
    if (VirtualCamera* live = RenderSettings::LiveCamera(world)) {
        eye = live->transform()->position();
        rot = live->transform()->rotation();
        fov = live->fieldOfView;
        nearClip = live->nearClip;
        farClip = live->farClip;
    }
    if (const FeedbackSystem* fb = engine.Find<FeedbackSystem>()) eye += fb->CameraShakeOffset();
    farClip = std::min(farClip, q.drawDistance);
    cam_ = CameraFor(eye, rot, fov, nearClip, farClip, aspect);
    // Distance ahead is view-space depth, exactly as CurvedWorld measures it.
    bendAhead_ = cam_.forward;
    bend_ = Vec4(0.f, 0.f, 0.f, 1.f / CurvedWorld::kBendUnitDistance);
    if (CurvedWorldController* bend = RenderSettings::Bend(world))
        bend_ = Vec4(bend->horizontalBendSize, bend->verticalBendSize, bend->bendStart, 1.f / CurvedWorld::kBendUnitDistance);
}

Color SceneRenderer::SkyColour(const SkyMaterial& sky, Vec3 dir, Vec3 sun, bool glow) {
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
    };
    auto smooth = [](float e0, float e1, float x) {
        float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
        return t * t * (3.f - 2.f * t);
    };
    float e = dir.y;
    Color c = e >= 0.f ? mix(sky.horizon, sky.zenith, std::pow(smooth(0.f, 0.75f, e), 0.6f))
                       : mix(sky.horizon, sky.ground, smooth(0.f, 0.2f, -e));
    if (glow) {
        float s = std::pow(std::max(glm::dot(dir, -sun), 0.f), 12.f) * 0.2f;
        c = Color{c.r + sky.sunColor.r * s, c.g + sky.sunColor.g * s, c.b + sky.sunColor.b * s, 1.f};
    }
    return c;
}

void SceneRenderer::BuildSky(const SkyMaterial& sky, const RenderQuality& q) {
    // A coarse grid over the screen, on a dome just inside the far plane, coloured per vertex:
    // the gradient costs the rasteriser nothing beyond filling the pixels once.
    constexpr int kCols = 8, kRows = 24;
    Mat4 rotOnly = cam_.view;
    rotOnly[3] = Vec4(0, 0, 0, 1);
    Mat4 inv = glm::inverse(cam_.projection * rotOnly);
    Vec3 sun = glm::length(sky.sunDirection) > 1e-4f ? glm::normalize(sky.sunDirection) : Vec3(0, -1, 0);
    // Every sky vertex sits at the same depth, just short of the far plane.
    const float depth = cam_.farClip * 0.999f;
    Vec3 pos[kRows + 1][kCols + 1];
    Color col[kRows + 1][kCols + 1];
    for (int r = 0; r <= kRows; ++r)
        for (int k = 0; k <= kCols; ++k) {
            Vec4 far = inv * Vec4(-1.f + 2.f * k / kCols, -1.f + 2.f * r / kRows, 1.f, 1.f);
            Vec3 dir = glm::normalize(Vec3(far) / far.w);
            pos[r][k] = cam_.eye + dir * (depth / std::max(glm::dot(dir, cam_.forward), 1e-3f));
            col[r][k] = SkyColour(sky, dir, sun, q.sunGlow);
        }
    auto vert = [&](int r, int k) {
        const Vec3& p = pos[r][k];
        const Color& c = col[r][k];
        dyn_.push_back(DynVertex{{p.x, p.y, p.z}, {0.f, 1.f, 0.f}, {Byte(c.r), Byte(c.g), Byte(c.b), 255}});
    };
    for (int r = 0; r < kRows; ++r)
        for (int k = 0; k < kCols; ++k) {
            vert(r, k), vert(r, k + 1), vert(r + 1, k + 1);
            vert(r, k), vert(r + 1, k + 1), vert(r + 1, k);
        }
}

bool SceneRenderer::InDepthRange(const FrameCamera& cam, const Mat4& model, Vec3 lo, Vec3 hi, float drawDistance,
                                 float& ahead) {
    const Vec3 c = Vec3(model * Vec4((lo + hi) * 0.5f, 1.f));
    ahead = glm::dot(c - cam.eye, cam.forward);
    if (lo == hi) return true;  // no bounds known: always drawn
    // The box's own depth along the view, not its bounding sphere: a road patch is far wider
    // than it is long, so the one just behind the camera is left out too. The bend moves points
    // sideways and down but never brings them nearer.
    const Vec3 half = (hi - lo) * 0.5f;
    const float reach = std::fabs(glm::dot(Vec3(model[0]), cam.forward)) * half.x +
                        std::fabs(glm::dot(Vec3(model[1]), cam.forward)) * half.y +
                        std::fabs(glm::dot(Vec3(model[2]), cam.forward)) * half.z;
    return ahead + reach >= cam.nearClip && ahead - reach <= drawDistance;
}

std::size_t SceneRenderer::GatherMeshes(Engine& engine, const RenderQuality& q) {
    // What is in view with its depth: opaque meshes draw nearest first, so the depth test spares
    // the pixels hidden behind them (the rasteriser's dearest work); see-through tints after,
    // farthest first, blended, without writing depth.
    visible_.clear();
    for (MeshRenderer* mr : engine.Get<RenderSettings>().meshRenderers()) {
        if (!mr->mesh || mr->mesh->indices.empty()) continue;
        const Mesh& mesh = *mr->mesh;
        Mat4 model = mr->transform()->LocalToWorld();
        float ahead = 0.f;
        if (!InDepthRange(cam_, model, mesh.boundsMin, mesh.boundsMax, q.drawDistance, ahead)) continue;
        visible_.push_back(Visible{mr, model, ahead, mr->color.a < 0.999f});
    }
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        if (a.seeThrough != b.seeThrough) return !a.seeThrough;
        return a.seeThrough ? a.depth > b.depth : a.depth < b.depth;
    });
    std::size_t opaque = 0;
    while (opaque < visible_.size() && !visible_[opaque].seeThrough) ++opaque;
    return opaque;
}

std::size_t SceneRenderer::SplitAtTriangleShare(std::size_t end, float share) const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < end; ++i) total += visible_[i].renderer->mesh->indices.size();
    const auto wanted = static_cast<std::size_t>(static_cast<float>(total) * share);
    std::size_t split = 0, sum = 0;
    while (split < end && sum < wanted) sum += visible_[split++].renderer->mesh->indices.size();
    return split;
}

void SceneRenderer::AppendMesh(const Mesh& mesh, const Mat4& model, Color tint, bool bends, bool turnWinding,
                               bool bothSides, std::vector<WorldVertex>& out) {
    const glm::mat3 turn(model);
    const float bend = bends ? 1.f : 0.f;
    const std::size_t n = mesh.positions.size();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        // An index past the vertices would read garbage: the triangle is dropped.
        if (idx[0] >= n || idx[1] >= n || idx[2] >= n) continue;
        if (turnWinding) std::swap(idx[1], idx[2]);
        for (int side = 0; side < (bothSides ? 2 : 1); ++side) {
          if (side == 1) std::swap(idx[1], idx[2]);
          for (std::uint32_t k : idx) {
            const Vec3 p = Vec3(model * Vec4(mesh.positions[k], 1.f));
            const Vec3 nrm = turn * (k < mesh.normals.size() ? mesh.normals[k] : Vec3(0.f, 1.f, 0.f));
            const Color c = k < mesh.colors.size() ? mesh.colors[k] : Color::White();
            out.push_back(WorldVertex{{p.x, p.y, p.z},
                                      {nrm.x, nrm.y, nrm.z},
                                      {Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b), Byte(c.a * tint.a)},
                                      bend});
          }
        }
    }
}

GLsizei SceneRenderer::AppendMeshes(std::size_t begin, std::size_t end, MeshKind kind) {
    // The range goes into one draw, already in world space and tinted, nearest first as sorted:
    // a software rasteriser pays for each draw's state and vertex set-up, and a frame holds about
    // fifty meshes. Faces are flat (no vertex is shared), so the triangles are written out in
    // order. One culling state serves every opaque mesh: a mirrored model's winding is turned
    // back, and a mesh that is not closed is written with both windings (the face turned away is
    // culled, so it costs its set-up, not its pixels). The view is left-handed (x right, y up, z
    // ahead), so a face wound counter-clockwise around its outward normal shows clockwise.
    const std::size_t first = world_.size();
    for (std::size_t i = begin; i < end; ++i) {
        const Visible& v = visible_[i];
        const Mesh& mesh = *v.renderer->mesh;
        const bool opaque = kind == MeshKind::Opaque;
        const bool mirrored = opaque && mesh.solid && glm::determinant(glm::mat3(v.model)) < 0.f;
        AppendMesh(mesh, v.model, v.renderer->color, v.renderer->bends, mirrored, opaque && !mesh.solid, world_);
    }
    return static_cast<GLsizei>(world_.size() - first);
}

void SceneRenderer::UploadWorld(int part) {
    gl::BindVertexArray(worldVao_[part]);
    gl::BindBuffer(GL_ARRAY_BUFFER, worldVbo_[part]);
    if (world_.size() > worldCapacity_[part]) {
        worldCapacity_[part] = world_.capacity();
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(worldCapacity_[part] * sizeof(WorldVertex)), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    if (!world_.empty())
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(world_.size() * sizeof(WorldVertex)),
                          world_.data());
}

void SceneRenderer::DrawWorld(GLint first, GLsizei count, bool cullBackFaces) {
    if (count <= 0) return;
    if (cullBackFaces) {
        gl::Enable(GL_CULL_FACE);
        gl::FrontFace(GL_CW);
    }
    gl::DrawArrays(GL_TRIANGLES, first, count);
    if (cullBackFaces) gl::Disable(GL_CULL_FACE);
    ++drawCalls_;
    triangles_ += count / 3;
}

void SceneRenderer::PushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color col) {
    DynVertex v[4];
    Vec3 p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        v[i] = DynVertex{{p[i].x, p[i].y, p[i].z}, {n.x, n.y, n.z}, {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) dyn_.push_back(v[i]);
}

void SceneRenderer::BuildRibbons(Engine& engine) {
    // Flat strips lying on the road, a hair above it so they never fight its depth.
    const float lift = 0.03f;
    for (LineRenderer* line : engine.Get<RenderSettings>().lineRenderers()) {
        const auto& pts = line->points();
        if (pts.size() < 2) continue;
        Mat4 m = line->useWorldSpace ? Mat4(1.f) : line->transform()->LocalToWorld();
        float half = line->width * 0.5f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 a = Vec3(m * Vec4(pts[i], 1.f));
            Vec3 b = Vec3(m * Vec4(pts[i + 1], 1.f));
            Vec3 dir = b - a;
            dir.y = 0.f;
            if (glm::length(dir) < 1e-5f) continue;
            Vec3 side = glm::normalize(Vec3(dir.z, 0.f, -dir.x)) * half;
            a.y += lift;
            b.y += lift;
            PushQuad(a - side, a + side, b + side, b - side, Vec3(0, 1, 0), line->color);
        }
    }
}

void SceneRenderer::BuildParticles(Engine& engine, const RenderQuality& q) {
    const FeedbackSystem* fb = engine.Find<FeedbackSystem>();
    if (!fb) return;
    for (const ActiveFeedback& a : fb->active()) {
        if (a.effect.kind != FeedbackKind::ParticleBurst) continue;
        int n = std::max(1, static_cast<int>(static_cast<float>(a.effect.count) * q.particleShare));
        Color col = a.effect.color;
        col.a = FeedbackSystem::ParticleAlpha(a);
        if (col.a <= 0.f) continue;
        float size = a.effect.size * 0.5f;
        Vec3 r = cam_.right * size, u = cam_.up * size;
        for (int i = 0; i < n; ++i) {
            Vec3 p = FeedbackSystem::ParticlePosition(a, i);
            PushQuad(p - r - u, p + r - u, p + r + u, p - r + u, -cam_.forward, col);
        }
    }
}

void SceneRenderer::DrawDynamic(GLint first, GLsizei count, float emissive, bool bends) {
    if (count <= 0) return;
    // The dynamic buffer holds no bend per vertex: the attribute's constant stands in for it.
    gl::VertexAttrib1f(kBendsAttribute, bends ? 1.f : 0.f);
    gl::Uniform1f(u_->uEmissive, emissive);
    gl::DrawArrays(GL_TRIANGLES, first, count);
    ++drawCalls_;
    triangles_ += count / 3;
}

void SceneRenderer::BuildFlash(Engine& engine) {
    // Over the world and under the UI, in the 3D frame: at the low qualities that frame holds a
    // third of the window's pixels, and a software rasteriser pays for each one it blends. A quad
    // just past the near plane covers the view; it draws with the particles' program and state,
    // so its first showing compiles nothing.
    const FeedbackSystem* fb = engine.Find<FeedbackSystem>();
    const Color c = fb ? fb->ScreenFlash() : Color{0.f, 0.f, 0.f, 0.f};
    if (c.a <= 0.f) return;
    const float d = cam_.nearClip * 2.f;
    const float h = d * std::tan(glm::radians(cam_.fovY) * 0.5f) * 1.1f, w = h * cam_.aspect;
    const Vec3 mid = cam_.eye + cam_.forward * d, r = cam_.right * w, u = cam_.up * h;
    PushQuad(mid - r - u, mid + r - u, mid + r + u, mid - r + u, -cam_.forward, c);
}

void SceneRenderer::Draw(Engine& engine, int width, int height, const RenderQuality& q) {
    drawCalls_ = triangles_ = 0;
    const Size2 frame = q.FrameSize(width, height);
    const int w = frame.width, h = frame.height;
    // The window has no depth buffer of its own (see SdlWindow), so the 3D pass always draws off
    // screen, at full size too; only if the driver refuses that does it draw straight to the window.
    // A canvas of its own has one, at the frame's size.
    const bool direct = ownCanvas_ && q.msaaSamples == 0;
    bool offscreen = !direct && target_.Begin(w, h, q.msaaSamples);
    const int outW = ownCanvas_ ? w : width, outH = ownCanvas_ ? h : height;
    if (!offscreen) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, outW, outH);
    }
    SetupCamera(engine, static_cast<float>(width) / static_cast<float>(std::max(1, height)), q);
    const SkyMaterial* skyPtr = RenderSettings::GetSkybox();
    const SkyMaterial& sky = skyPtr ? *skyPtr : DefaultSky();

    // Everything drawn from the dynamic buffer is built first and uploaded once.
    dyn_.clear();
    BuildSky(sky, q);
    const GLsizei skyCount = static_cast<GLsizei>(dyn_.size());
    BuildRibbons(engine);
    const GLsizei ribbonCount = static_cast<GLsizei>(dyn_.size()) - skyCount;
    BuildParticles(engine, q);
    const GLsizei particleCount = static_cast<GLsizei>(dyn_.size()) - skyCount - ribbonCount;
    BuildFlash(engine);
    const GLsizei flashCount = static_cast<GLsizei>(dyn_.size()) - skyCount - ribbonCount - particleCount;
    gl::BindVertexArray(dynVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    if (dyn_.size() > dynCapacity_) {
        dynCapacity_ = dyn_.capacity();
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_ * sizeof(DynVertex)), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dyn_.size() * sizeof(DynVertex)), dyn_.data());

    gl::ClearColor(sky.fog.r, sky.fog.g, sky.fog.b, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_CULL_FACE);
    // A software rasteriser's fragment work is the frame's cost: the phone setting interpolates the
    // colour alone.
    const int variant = q.fogPerVertex ? kPerVertexFog : kPerPixelFog;
    u_ = &uniforms_[variant];
    lit_[variant].Use();
    Mat4 vp = cam_.projection * cam_.view;
    gl::UniformMatrix4fv(u_->uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    Set3(u_->uEye, cam_.eye);
    Set3(u_->uAhead, bendAhead_);
    gl::Uniform4f(u_->uBend, bend_.x, bend_.y, bend_.z, bend_.w);
    gl::Uniform1f(u_->uBendStrength, CurvedWorld::kBendStrength);
    Vec3 sun = glm::length(sky.sunDirection) > 1e-4f ? glm::normalize(sky.sunDirection) : Vec3(0, -1, 0);
    Set3(u_->uSunDir, sun);
    Set3(u_->uSunColor, sky.sunColor);
    Set3(u_->uAmbient, sky.ambient);
    Set3(u_->uFogColor, sky.fog);

    // A shorter view pulls the fog in with it, so the far end fades rather than pops.
    fogEnd_ = std::min(sky.fogEnd, q.drawDistance * 0.98f);
    fogStart_ = std::min(sky.fogStart, fogEnd_ * 0.6f);
    const std::size_t opaque = GatherMeshes(engine, q);
    // A software rasteriser's threads start on a batch only when it is flushed, and until then
    // wait while this thread shades vertices. The nearest meshes, which hold most of the pixels,
    // go to them as soon as about a third of the triangles is in; the rest follow. Measured on
    // two cores: the slowest frames a tenth faster, the same CPU per frame. The two parts live
    // in buffers of their own: filling one the rasteriser still reads would wait for it.
    const std::size_t early = SplitAtTriangleShare(opaque, 1.f / 3.f);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Uniform2f(u_->uFog, fogStart_, fogEnd_);
    gl::Uniform1f(u_->uEmissive, 0.f);
    world_.clear();
    const GLsizei nearCount = AppendMeshes(0, early, MeshKind::Opaque);
    UploadWorld(0);
    DrawWorld(0, nearCount, true);
    gl::Flush();
    world_.clear();
    const GLsizei farCount = AppendMeshes(early, opaque, MeshKind::Opaque);
    const GLsizei seeThrough = AppendMeshes(opaque, visible_.size(), MeshKind::SeeThrough);
    UploadWorld(1);
    DrawWorld(0, farCount, true);
    const GLint at = farCount;

    // The sky: unlit, unfogged, unbent, at the back of the depth range. It comes after the opaque
    // meshes so that the depth test turns away the pixels they already cover (the ground hides
    // half the screen), and in the meshes' own depth state: a software rasteriser compiles its
    // shaders per state, and one state fewer is tens of milliseconds off the first frame.
    gl::BindVertexArray(dynVao_);
    gl::Uniform2f(u_->uFog, 1e9f, 2e9f);
    DrawDynamic(0, skyCount, 1.f, false);
    gl::BindVertexArray(worldVao_[1]);

    gl::Uniform2f(u_->uFog, fogStart_, fogEnd_);
    gl::Uniform1f(u_->uEmissive, 0.f);
    if (seeThrough > 0) {
        // Farthest first, in one draw: primitives blend in the order they are given.
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        DrawWorld(at, seeThrough, false);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }

    if (ribbonCount + particleCount + flashCount > 0) {
        gl::BindVertexArray(dynVao_);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        DrawDynamic(skyCount, ribbonCount, 0.f, true);
        DrawDynamic(skyCount + ribbonCount, particleCount, 1.f, true);
        if (flashCount > 0) {
            gl::Uniform2f(u_->uFog, 1e9f, 2e9f);  // a flash is not fogged
            DrawDynamic(skyCount + ribbonCount + particleCount, flashCount, 1.f, false);
        }
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_DEPTH_TEST);
    if (offscreen) target_.Resolve(outW, outH);
}

}  // namespace eng::sdl
