/*
 * Keeps one vertex array with its vertex and index buffers per mesh, keyed by the mesh's address.
 * Get compares what it recorded at the last upload with the mesh as it is now and calls Upload on
 * a difference, which refills the same GL objects. Creating, refilling and clearing need the GL
 * context to be current.
 */
#include "platform/sdl/GpuMeshCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/Render.h"

namespace eng::sdl {
namespace {

// Interleaved: position (3 floats), normal (3 floats), colour (4 normalised bytes).
struct Vertex {
    float p[3];
    float n[3];
    std::uint8_t c[4];
};
static_assert(sizeof(Vertex) == 28);

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and values above 1 stay at
// 255 instead of wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

GpuMeshCache::GpuMeshCache() { meshes_.reserve(256); }

GpuMeshCache::~GpuMeshCache() { Clear(); }

void GpuMeshCache::Clear() {
    for (auto& [mesh, g] : meshes_) {
        gl::DeleteVertexArrays(1, &g.vao);
        gl::DeleteBuffers(1, &g.vbo);
        gl::DeleteBuffers(1, &g.ibo);
    }
    meshes_.clear();
}

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh) {
    // A new mesh gets an empty entry here, whose zero vao forces the first upload.
    GpuMesh& g = meshes_[&mesh];
    if (!g.vao || g.version != mesh.version || g.vertexCount != mesh.positions.size() ||
        g.sourceIndexCount != mesh.indices.size() || g.data != mesh.positions.data())
        Upload(mesh, g);
    return g;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& g) {
    ++uploads_;
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
    }
    std::vector<Vertex> verts(mesh.positions.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        // Missing normals point up and missing colours are white, so both arrays may be shorter
        // than the positions.
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        verts[i] = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    // Indices that point past the vertices would read garbage on the GPU; drop such triangles.
    std::vector<std::uint32_t> idx;
    idx.reserve(mesh.indices.size());
    // A trailing one or two indices that make no full triangle are ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < verts.size() && b < verts.size() && c < verts.size()) idx.insert(idx.end(), {a, b, c});
    }
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                   GL_STATIC_DRAW);
    // The vertex array records the index buffer binding and the attribute pointers, so it must be
    // bound throughout these calls.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                   idx.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(24));
    gl::BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = mesh.version;
    g.vertexCount = mesh.positions.size();
    // The source count is kept, not the filtered one; otherwise a mesh with dropped triangles
    // would look changed on every Get.
    g.sourceIndexCount = mesh.indices.size();
    g.data = mesh.positions.data();
}

}  // namespace eng::sdl
