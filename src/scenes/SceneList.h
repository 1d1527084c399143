#pragma once
// The build's scene list: boot 0, garage 1, loading 2, run scenes 3 to 5.
#include <string_view>
#include <vector>

#include "platform/core/Scenes.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList();

// Every character past ASCII that the scenes' texts use, in UTF-8: the multiplication sign of
// the close-pass chain ("×2") and the dash of the update notice. Their glyphs are made ahead,
// so the first chain of a run uploads nothing.
inline constexpr std::string_view kGlyphsPastAscii = "\xC3\x97" "\xE2\x80\x94";

// The scenes' preparation forgets what this process has made already, so the next load makes it
// again as a first one would (tests of the first load, run in a process with others).
void ForgetPreparedContent();

}  // namespace scenes
