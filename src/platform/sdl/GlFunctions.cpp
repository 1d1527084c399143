#include "platform/sdl/GlFunctions.h"

#include <SDL.h>

namespace eng::gl {

#define OVERTAKE_GL_DEFINE(type, name) type name = nullptr;
OVERTAKE_GL_FUNCTIONS(OVERTAKE_GL_DEFINE)
#undef OVERTAKE_GL_DEFINE

const char* Load() {
#define OVERTAKE_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) return "gl" #name;
    OVERTAKE_GL_FUNCTIONS(OVERTAKE_GL_LOAD)
#undef OVERTAKE_GL_LOAD
    return nullptr;
}

}  // namespace eng::gl
