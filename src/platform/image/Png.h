#pragma once
// PNG files of 8-bit RGB or RGBA pixels, rows top-down. The encoder writes uncompressed
// (stored) deflate blocks: screenshots stay fast to write and need no compression library.
// The decoder reads what the encoder writes (stored blocks, filter 0) and nothing more; it is
// for tests and tools checking our own screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PngImage {
    int width = 0, height = 0;
    int channels = 3;  // 3 RGB, 4 RGBA
    std::vector<std::uint8_t> pixels;  // rows top-down, width * channels bytes each

    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

std::vector<std::uint8_t> EncodePng(const PngImage& image);
bool DecodePng(const std::vector<std::uint8_t>& bytes, PngImage& out);

// File helpers; false (and an error line in the log) when the file cannot be written or read.
bool WritePngFile(const std::string& path, const PngImage& image);
bool ReadPngFile(const std::string& path, PngImage& out);

}  // namespace eng
