/*
 * Turns 8-bit RGB or RGBA pixels into PNG bytes and back, in memory or through a file. Encoding
 * builds filtered rows, wraps them in a zlib stream of stored blocks, and appends each PNG chunk
 * with its length and CRC. Decoding walks the chunks, joins the image data, unwraps the blocks and
 * copies the rows out. The two sides share the signature and the rule that rows use filter 0, so a
 * change to one side's format needs the same change in the other.
 */
#include "platform/image/Png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"

namespace eng {
namespace {

// The table is built once, on the first call, by running each byte value through eight steps of
// the bit-reflected CRC-32 polynomial.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Returns the running register, not the finished checksum: the caller still has to invert it, as
// Chunk does.
std::uint32_t Crc(const std::uint8_t* p, size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    const auto& t = CrcTable();
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The length counts the data alone, while the CRC covers the type and the data. That is why the
// start is taken after the length is written. An empty chunk passes null data with n of 0.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    Put32(out, Crc(&out[start], n + 4) ^ 0xFFFFFFFFu);
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngImage& img) {
    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::uint8_t ihdr[13];
    auto be = [](std::uint8_t* p, std::uint32_t v) {
        p[0] = v >> 24; p[1] = v >> 16; p[2] = v >> 8; p[3] = v;
    };
    be(ihdr, img.width);
    be(ihdr + 4, img.height);
    ihdr[8] = 8;                              // bit depth
    ihdr[9] = img.channels == 4 ? 6 : 2;      // RGBA / RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;       // deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", ihdr, sizeof ihdr);

    // Raw scanlines, each behind a filter byte of 0, wrapped in a zlib stream of stored blocks.
    const size_t row = static_cast<size_t>(img.width) * img.channels;
    // Two RGB pixels make a row of 6 bytes, 7 with the filter byte, so three such rows give 21
    // bytes here.
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), img.pixels.begin() + y * row, img.pixels.begin() + (y + 1) * row);
    }
    std::vector<std::uint8_t> z;
    // Room for 5 header bytes per full block; the extra 16 cover the 2-byte zlib header, one more
    // block header and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    // The zlib header: deflate with a 32 KB window. Read as one big-endian number, 0x7801 is a
    // multiple of 31, as zlib requires.
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // The length field has 16 bits, so a block holds at most 65535 bytes. Testing at the end means
    // that even empty input gets its final block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Block lengths are little-endian, unlike the PNG fields, and are followed by their one's
        // complement: 21 bytes give 15 00 EA FF in hex.
        z.push_back(n & 0xFF);
        z.push_back((n >> 8) & 0xFF);
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the rows before they were split into blocks, so block headers stay out of it. It
    // is stored big-endian.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z.data(), z.size());
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

// Use the result only when this returns true: the size and channel count are written before the
// pixel data has been checked.
bool DecodePng(const std::vector<std::uint8_t>& bytes, PngImage& out) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    std::vector<std::uint8_t> z;
    size_t p = 8;
    bool header = false;
    // Twelve bytes surround each chunk's data: length, type and CRC, four each.
    while (p + 12 <= bytes.size()) {
        std::uint32_t n = Get32(&bytes[p]);
        if (p + 12 + n > bytes.size()) return false;
        const std::uint8_t* type = &bytes[p + 4];
        const std::uint8_t* data = &bytes[p + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && n == 13) {
            out.width = static_cast<int>(Get32(data));
            out.height = static_cast<int>(Get32(data + 4));
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) return false;
            out.channels = data[9] == 6 ? 4 : 3;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Image data may be spread over several chunks that form one stream, so it is joined
            // before any block is read.
            z.insert(z.end(), data, data + n);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        p += 12 + n;
    }
    if (!header || z.size() < 2 || out.width <= 0 || out.height <= 0) return false;
    std::vector<std::uint8_t> raw;
    size_t q = 2;
    for (;;) {
        if (q + 5 > z.size()) return false;
        std::uint8_t flags = z[q];
        // Bit 0 marks the last block and the next two bits give its type; zero there means stored.
        if ((flags >> 1) != 0) return false;  // only stored blocks
        size_t n = z[q + 1] | (z[q + 2] << 8);
        q += 5;
        if (q + n > z.size()) return false;
        raw.insert(raw.end(), z.begin() + q, z.begin() + q + n);
        q += n;
        if (flags & 1) break;
    }
    const size_t row = static_cast<size_t>(out.width) * out.channels;
    // The rows must fill the stream exactly, which keeps the reads in the loop below within raw.
    if (raw.size() != (row + 1) * out.height) return false;
    out.pixels.resize(row * out.height);
    for (int y = 0; y < out.height; ++y) {
        if (raw[y * (row + 1)] != 0) return false;
        std::memcpy(&out.pixels[y * row], &raw[y * (row + 1) + 1], row);
    }
    return true;
}

bool WritePngFile(const std::string& path, const PngImage& image) {
    auto bytes = EncodePng(image);
    std::FILE* f = std::fopen(path.c_str(), "wbe");
    if (!f) {
        Log::Error("Could not write the picture " + path);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that it runs even after a short write. Buffered
    // bytes may reach the disk only then, so its failure counts too.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Log::Error("Could not write the picture " + path);
    return ok;
}

bool ReadPngFile(const std::string& path, PngImage& out) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) {
        Log::Error("Could not read the picture " + path);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (!DecodePng(bytes, out)) {
        Log::Error("Not a picture this game wrote: " + path);
        return false;
    }
    return true;
}

}  // namespace eng
