/*
 * Turns a failed wiring check into an error message that names the behaviour's type, its object
 * and the field, counts it, and aborts the program when the check was made fatal.
 */
#include "platform/core/Wiring.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace eng {

std::string TypeNameOf(const Behaviour& behaviour) {
    // typeid on a polymorphic reference gives the derived type, not Behaviour.
    const char* raw = typeid(behaviour).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
}

void Wiring::Missing(const char* field, const char* what) {
    ++mistakes_;
    const SceneObject* obj = behaviour_.object();
    const std::string message = "Wiring mistake: " + TypeNameOf(behaviour_) + " on '" + (obj ? obj->name : "?") +
                                "' needs '" + field + "' from its scene, but it " + what;
    Log::Error(message);
    if (fatal_) {
        // Stop where the mistake is made rather than at a later, quieter symptom.
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
}

}  // namespace eng
