#pragma once
// The GL driver keeps a few allocations to the end and is unloaded when the window goes, which
// would leave the leak check unable to name (and so to excuse) it: window tests keep it loaded.
#include <dlfcn.h>
#include <link.h>

#include <string>

namespace testing_support {

inline void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

}  // namespace testing_support
