/*
 * Supplies the engine's start-up configuration from one function-local set of names, so a
 * reference from Product() stays valid until exit.
 */
#include "app/Product.h"

#include "app/AppIcon.h"
#include "scenes/SceneList.h"

namespace app {

const eng::ProductNames& Product() {
    static const eng::ProductNames names{"Overtake", "overtake", "OVERTAKE_"};
    return names;
}

eng::EngineConfig ProductConfig() {
    eng::EngineConfig config;
    config.product = Product();
    config.iconRgba = DrawAppIcon(eng::EngineConfig::kIconSize);
    config.glyphsAhead = scenes::kGlyphsPastAscii;
    return config;
}

}  // namespace app
