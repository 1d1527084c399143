/*
 * Defines the OpenGL function pointers and fills them by name; Load stops at the first one missing
 * and leaves those after it as they were.
 */
#include "platform/sdl/GlFunctions.h"

#include <SDL.h>

namespace eng::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

const char* Load() {
// For the row named Flush this looks up "glFlush".
#define ENGINE_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) return "gl" #name;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return nullptr;
}

}  // namespace eng::gl
