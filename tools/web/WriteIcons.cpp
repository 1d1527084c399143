// Writes the page's icons: the game's own icon, drawn at each size the web app manifest and
// the page name, as PNG files. A build-time tool, run natively by assemble-page.sh.
//
//   write-icons OUTDIR   ->   OUTDIR/icon-192.png, OUTDIR/icon-512.png, OUTDIR/apple-touch-icon.png
//
// Every one is full bleed, for launchers that cut their own shape; the home-screen icon of
// iOS has no alpha channel at all (it shows transparency as black).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppIcon.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// From RGBA8, rows top-down, as RGBA or (withAlpha false) RGB; every row unfiltered, the whole
// deflated as tightly as zlib can.
bool WritePng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba, bool withAlpha) {
    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(size) * (size * channels + 1));
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = &rgba[static_cast<std::size_t>(y) * size * 4];
        for (int x = 0; x < size; ++x) raw.insert(raw.end(), row + x * 4, row + x * 4 + channels);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(size));
    Put32(header, static_cast<std::uint32_t>(size));
    // 8-bit RGBA (6) or RGB (2), deflate, no filter choice, no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-icons OUTDIR\n");
        return 2;
    }
    struct Icon {
        const char* name;
        int size;
        bool withAlpha;
    };
    for (const Icon& icon : {Icon{"icon-192.png", 192, true}, Icon{"icon-512.png", 512, true},
                             Icon{"apple-touch-icon.png", 180, false}}) {
        std::string path = std::string(argv[1]) + "/" + icon.name;
        if (!WritePng(path, icon.size, app::DrawAppIcon(icon.size, app::IconShape::FullBleed), icon.withAlpha)) {
            std::fprintf(stderr, "write-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
