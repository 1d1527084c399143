#pragma once
// Included first by every header that is the engine's own business (the window backend, GL
// loading, the desktop host's system calls, the store's internals). The engine's build
// defines ENGINE_INTERNAL; the game's does not, so a game file that includes such a header
// does not build. Game code reaches the engine through the other headers of src/platform/.
#ifndef ENGINE_INTERNAL
#error "This header is private to the engine (src/platform/); include its public headers instead."
#endif
