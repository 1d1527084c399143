/*
 * Round-trips generated images through the PNG encoder and decoder, in memory and through a file,
 * and compares the results byte for byte. The header test reads the encoded bytes directly instead
 * of calling the decoder, so a mistake shared by both sides would still show. Empty data,
 * truncated data and a path without its directory must all come back as false.
 */
#include "platform/image/Png.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

eng::PngImage Pattern(int w, int h, int channels) {
    eng::PngImage img;
    img.width = w;
    img.height = h;
    img.channels = channels;
    img.pixels.resize(static_cast<size_t>(w) * h * channels);
    // The i / 7 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is
    // 36, so a misplaced block changes the comparison.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>((i * 31 + i / 7) & 0xFF);
    return img;
}

TEST(Png, RoundTripsAcrossStoredBlockBoundaries) {
    // 300 x 100 RGB is 90,100 bytes of scanlines: two stored blocks; 1 x 1 is the smallest.
    for (auto [w, h, ch] : {std::tuple{300, 100, 3}, std::tuple{1, 1, 4}, std::tuple{257, 3, 4}}) {
        eng::PngImage in = Pattern(w, h, ch), out;
        auto bytes = eng::EncodePng(in);
        ASSERT_TRUE(eng::DecodePng(bytes, out)) << w << "x" << h;
        EXPECT_EQ(out.width, w);
        EXPECT_EQ(out.height, h);
        EXPECT_EQ(out.channels, ch);
        EXPECT_EQ(out.pixels, in.pixels);
    }
}

TEST(Png, HeaderAndChecksumsAreWellFormed) {
    auto bytes = eng::EncodePng(Pattern(4, 2, 3));
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[1], 'P');
    // IHDR's CRC over "IHDR" and its 13 bytes, as every PNG reader checks it.
    std::uint32_t crc = 0xFFFFFFFFu;
    // Skips the 8-byte signature and 4-byte length; type and data fill bytes 12 to 28, and the
    // big-endian CRC follows at 29.
    for (size_t i = 12; i < 12 + 17; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    std::uint32_t stored = (std::uint32_t(bytes[29]) << 24) | (bytes[30] << 16) | (bytes[31] << 8) | bytes[32];
    EXPECT_EQ(crc, stored);
}

TEST(Png, RejectsWhatItDidNotWrite) {
    eng::PngImage out;
    EXPECT_FALSE(eng::DecodePng({}, out));
    auto bytes = eng::EncodePng(Pattern(8, 8, 3));
    bytes.resize(bytes.size() / 2);  // cut short
    EXPECT_FALSE(eng::DecodePng(bytes, out));
}

TEST(Png, FilesRoundTripAndAMissingDirectoryFails) {
    testing_support::TempDir dir;
    eng::PngImage in = Pattern(16, 9, 3), out;
    ASSERT_TRUE(eng::WritePngFile(dir / "a.png", in));
    ASSERT_TRUE(eng::ReadPngFile(dir / "a.png", out));
    EXPECT_EQ(out.pixels, in.pixels);
    EXPECT_FALSE(eng::WritePngFile(dir / "no/such/dir/a.png", in));
}

}  // namespace
