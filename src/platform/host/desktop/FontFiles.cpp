#include "platform/host/desktop/FontFiles.h"

#include <sys/stat.h>

#ifdef ENGINE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace eng::desktop {
namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

#ifdef ENGINE_HAVE_FONTCONFIG
// fontconfig answers with its best substitute when the family is missing; only a real
// DejaVu Sans is taken, so the look does not change from machine to machine.
std::string AskFontconfig(bool bold) {
    std::string found;
    if (!FcInit()) return found;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans")
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return IsFile(found) ? found : std::string();
}
#endif

}  // namespace

std::string FindFontFile(bool bold) {
    // The Debian path first: a stat costs nothing, while starting fontconfig reads its whole
    // configuration and cache, a noticeable share of the time to the first frame.
    std::string debian = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (IsFile(debian)) return debian;
#ifdef ENGINE_HAVE_FONTCONFIG
    std::string viaConfig = AskFontconfig(bold);
    if (!viaConfig.empty()) return viaConfig;
#endif
    // A missing bold face falls back to the regular one rather than to nothing.
    if (bold) return FindFontFile(false);
    return {};
}

}  // namespace eng::desktop
