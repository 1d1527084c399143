/*
 * Fixes glibc's mmap threshold once, then trims the heap as a frame countdown hits zero; elsewhere
 * only counts.
 */
#include "platform/sdl/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::sdl {

void HeapTrim::Configure() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void HeapTrim::Frame() {
    if (framesLeft_ <= 0 || --framesLeft_ > 0) return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::sdl
