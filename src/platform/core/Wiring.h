#pragma once
// What a behaviour needs its scene (or template) to have given it, checked once when the
// objects it was built with wake — not at every use, where a missing reference would only be
// skipped in silence.
//
// A behaviour lists its required references:
//
//     void CheckWiring(eng::Wiring& w) const override {
//         w.Need(armourhBar, "armourhBar");
//         w.NeedAll(vCams, "vCams");
//     }
//
// A reference the game may run without (one its design says "may be empty") is not listed.
// A missing one is a programmer's mistake: it is logged as an error that names the behaviour,
// its object and the field, and in debug builds (so in every test) the program stops there.
#include <string>
#include <vector>

namespace eng {

class Behaviour;

class Wiring {
public:
    Wiring(const Behaviour& behaviour, bool fatal) : behaviour_(behaviour), fatal_(fatal) {}

    template <class Ref> void Need(const Ref& ref, const char* field) {
        if (!ref) Missing(field, "is not set");
    }
    // A list the scene fills: not empty, and no empty entry.
    template <class T> void NeedAll(const std::vector<T>& list, const char* field) {
        if (list.empty()) return Missing(field, "is empty");
        for (const T& item : list)
            if (!item) return Missing(field, "has an empty entry");
    }

    int mistakes() const { return mistakes_; }

private:
    void Missing(const char* field, const char* what);

    const Behaviour& behaviour_;
    bool fatal_;
    int mistakes_ = 0;
};

// The behaviour's type as written in the code ("GameController"), for messages.
std::string TypeNameOf(const Behaviour& behaviour);

}  // namespace eng
