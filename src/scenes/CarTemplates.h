#pragma once
// The car-model templates the run spawns for the selected car: child 0 the body, child 1 the
// four wheel markers in the order front-left, front-right, rear-left, rear-right.
#include <vector>

#include "platform/core/Template.h"

namespace scenes {

struct CarTemplates {
    std::vector<eng::Template> category[4];  // four cars each
    std::vector<eng::Template> testDrive;    // twelve
};

// Built once per process; the templates live as long as it does.
const CarTemplates& Cars();

}  // namespace scenes
