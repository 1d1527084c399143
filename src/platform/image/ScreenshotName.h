#pragma once
// Where an F12 screenshot goes: "screenshot-<stamp>.png" in a directory, or, when that file is
// already there (several shots within one second, or a stamp seen before), the same name with
// "-2", "-3" and on, so no shot ever replaces another.
#include <string>

namespace eng {

std::string FreeScreenshotPath(const std::string& dir, const std::string& stamp);

}  // namespace eng
