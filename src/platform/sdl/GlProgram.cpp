/*
 * Builds linked GL programs from a vertex and a fragment body, each compiled behind the version
 * header of its target. Build runs compile, attribute binding and link in that order, and takes
 * over the new program only once linking succeeds, so a failed rebuild leaves the previous one
 * usable. Each failure is logged with the driver's info log and its GL objects are deleted.
 */
#include "platform/sdl/GlProgram.h"

#include <string>

#include "platform/log/Log.h"

namespace eng::sdl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* header, const char* body) {
    GLuint s = gl::CreateShader(kind);
    // The header goes first because GLSL wants #version ahead of any other code; null lengths make
    // GL read both strings up to their terminator.
    const char* parts[2] = {header, body};
    gl::ShaderSource(s, 2, parts, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetShaderInfoLog(s, sizeof info - 1, nullptr, info);
        Log::Error(std::string("Shader '") + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") did not compile: " + info);
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

const char* GlProgram::Header(GlslTarget target) {
    return target == GlslTarget::Es300 ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                                       : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

bool GlProgram::Build(const char* name, GlslTarget target, const char* vertexBody, const char* fragmentBody,
                      const char* const* attributes) {
    const char* header = Header(target);
    GLuint vs = Compile(name, GL_VERTEX_SHADER, header, vertexBody);
    // Skipped after a vertex failure, so fs is 0 whenever vs is.
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, header, fragmentBody) : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    // Attribute bindings take effect at link time, so they must precede LinkProgram.
    for (GLuint i = 0; attributes && attributes[i]; ++i) gl::BindAttribLocation(p, i, attributes[i]);
    gl::LinkProgram(p);
    // Attached shaders are only flagged here; GL frees them along with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetProgramInfoLog(p, sizeof info - 1, nullptr, info);
        Log::Error(std::string("Shader '") + name + "' did not link: " + info);
        gl::DeleteProgram(p);
        return false;
    }
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    return true;
}

// Locations belong to the current program, so look them up again after a successful Build.
GLint GlProgram::Uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }

void GlProgram::Use() const { gl::UseProgram(id_); }

}  // namespace eng::sdl
