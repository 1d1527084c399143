#pragma once
#include "platform/EngineInternal.h"
// A linked shader program. Sources are written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the #version line (and the ES precision line) differs per target.
#include <string>

#include "platform/sdl/GlFunctions.h"

namespace eng::sdl {

enum class GlslTarget { Desktop330, Es300 };

// A fragment body that writes the vertex colour it is given (`vColor`) and reads nothing else:
// the cheapest pixel there is, for the world's fogged-per-vertex pass and the UI's plain quads.
inline constexpr const char* kVertexColourFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's words under `name` and returns false.
    // Attribute names are bound to locations 0, 1, 2... in the order given (nullptr-terminated).
    bool Build(const char* name, GlslTarget target, const char* vertexBody, const char* fragmentBody,
               const char* const* attributes);
    GLint Uniform(const char* name) const;
    void Use() const;
    GLuint id() const { return id_; }

    // The #version (and precision) header for a target.
    static const char* Header(GlslTarget target);

private:
    GLuint id_ = 0;
};

}  // namespace eng::sdl
