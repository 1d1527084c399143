#pragma once
// `overtake --bench-render`: run scene 3 in a 1280x720 window, frames as fast as they come, for
// a stretch at quality 0, at quality 2 and as a bare clear-and-swap frame; prints frames per
// second with the median and 99th-percentile frame time of each.
#include "app/Options.h"

namespace app {

int RunRenderBench(const Options& options);

}  // namespace app
