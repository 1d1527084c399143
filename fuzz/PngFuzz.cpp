// libFuzzer target: the PNG reader takes any bytes without crashing or reading past them; a
// picture it accepts has exactly the pixels its size says, and writes back to a file that
// reads to the same picture.
#include <vector>

#include "FuzzSupport.h"
#include "platform/image/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::vector<std::uint8_t> bytes(data, data + size);
    eng::PngImage image;
    if (!eng::DecodePng(bytes, image)) return 0;
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4))
        fuzz::Broken("an accepted picture has no size or an unknown pixel form");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * image.channels)
        fuzz::Broken("an accepted picture's pixels do not match its size");
    eng::PngImage again;
    if (!eng::DecodePng(eng::EncodePng(image), again)) fuzz::Broken("a written picture does not read back");
    if (again.width != image.width || again.height != image.height || again.channels != image.channels ||
        again.pixels != image.pixels)
        fuzz::Broken("a written picture reads back different");
    return 0;
}
