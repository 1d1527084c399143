// Allocations the system libraries behind the window keep until exit (D-Bus, fontconfig, X11 and
// the GL driver, which window tests keep loaded so it can be named here). Our own code is never
// matched by these.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n"
           "leak:swrast_dri.so\n";
}
