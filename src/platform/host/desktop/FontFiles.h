#pragma once
#include "platform/EngineInternal.h"
// Where the UI font lives on this machine: DejaVu Sans at its Debian path, else through
// fontconfig when it names that family. Empty when neither has it.
#include <string>

namespace eng::desktop {

std::string FindFontFile(bool bold);

}  // namespace eng::desktop
