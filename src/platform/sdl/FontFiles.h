#pragma once
// Where the UI font lives on this machine: DejaVu Sans through fontconfig when it names that
// family, else the Debian path. Empty when neither is there.
#include <string>

namespace eng::sdl {

std::string FindFontFile(bool bold);

}  // namespace eng::sdl
