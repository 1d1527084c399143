#pragma once
#include "platform/EngineInternal.h"
// Static vertex buffers per mesh, uploaded once and again only when the mesh's version (or its
// size) changes. Meshes are owned by the content library; the cache never frees them.
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/GlFunctions.h"

namespace eng {
struct Mesh;
}

namespace eng::sdl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::size_t vertexCount = 0;
    std::size_t sourceIndexCount = 0;
    const void* data = nullptr;  // the positions' storage, to notice a different mesh at the same address
};

class GpuMeshCache {
public:
    GpuMeshCache();
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers for a mesh, uploading it first when it is new or changed.
    const GpuMesh& Get(const Mesh& mesh);
    int uploads() const { return uploads_; }
    void Clear();

private:
    void Upload(const Mesh& mesh, GpuMesh& g);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    int uploads_ = 0;
};

}  // namespace eng::sdl
