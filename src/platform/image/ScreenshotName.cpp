/*
 * Tries one candidate name after another until none exists there, and creates nothing itself.
 */
#include "platform/image/ScreenshotName.h"

#include <filesystem>
#include <system_error>

namespace eng {

std::string FreeScreenshotPath(const std::string& dir, const std::string& stamp) {
    const std::string stem = dir + "/screenshot-" + stamp;
    std::string path = stem + ".png";
    std::error_code ec;
    // The plain name counts as the first, hence 2.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = stem + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace eng
