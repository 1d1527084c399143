/*
 * Expands one list of OpenGL entry points three times: to define the pointers as null, to load
 * them through SDL, and to swap the delete calls for empty functions once a context is lost. A
 * later Load() overwrites those with real entry points.
 */
#include "platform/sdl/GlFunctions.h"

#include <SDL.h>

#include <cassert>
#include <string_view>
#include <type_traits>

namespace eng::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE
PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;

namespace {

void APIENTRY ForgetNames(GLsizei, const GLuint*) {}
void APIENTRY ForgetName(GLuint) {}

// Every delete entry point of the list, whatever is added to it later.
template <class F> void Forget(F& entry, std::string_view name) {
    // Listed names carry no "gl" prefix, so DeleteBuffers matches here and every other entry keeps
    // its pointer.
    if (!name.starts_with("Delete")) return;
    if constexpr (std::is_same_v<F, void(APIENTRYP)(GLsizei, const GLuint*)>)
        entry = ForgetNames;
    else if constexpr (std::is_same_v<F, void(APIENTRYP)(GLuint)>)
        entry = ForgetName;
    else
        assert(!"a delete entry point of a new shape needs its own do-nothing stand-in");
}

}  // namespace

void ForgetContext() {
#define ENGINE_GL_FORGET(type, name) Forget(name, #name);
    ENGINE_GL_FUNCTIONS(ENGINE_GL_FORGET)
#undef ENGINE_GL_FORGET
}

const char* Load() {
// The return leaves Load() itself at the first null pointer, so entries later in the list keep
// their earlier values.
#define ENGINE_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) return "gl" #name;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    ReleaseShaderCompiler =
        reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
    return nullptr;
}

}  // namespace eng::gl
