#pragma once
// Little-endian numbers and base-128 varints for the small binary records kept as text (input and
// run recordings). Reading is bounded: every take checks what is left, because a record may arrive in
// a link someone sent.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng::bytes {

// The bits of one type as another (the web's standard library has no std::bit_cast yet).
template <class To, class From> To BitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

inline void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// The low `count` bytes of `v`, lowest first.
inline void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutFloat(std::vector<std::uint8_t>& out, float f) { PutLittle(out, BitsAs<std::uint32_t>(f), 4); }
inline void PutDouble(std::vector<std::uint8_t>& out, double d) { PutLittle(out, BitsAs<std::uint64_t>(d), 8); }

// Reads from data[pos, size) and moves `pos` on; a take that does not fit fails and leaves it.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t& pos;

    bool Byte(std::uint8_t& b) {
        if (pos >= size) return false;
        b = data[pos++];
        return true;
    }
    bool Varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;  // longer than any 64-bit number
    }
    bool Little(std::uint64_t& v, int count) {
        if (pos > size || size - pos < static_cast<std::size_t>(count)) return false;
        v = 0;
        for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(data[pos + i]) << (8 * i);
        pos += static_cast<std::size_t>(count);
        return true;
    }
    bool U64(std::uint64_t& v) { return Little(v, 8); }
    bool Float(float& f) {
        std::uint64_t v = 0;
        if (!Little(v, 4)) return false;
        f = BitsAs<float>(static_cast<std::uint32_t>(v));
        return true;
    }
    bool Double(double& d) {
        std::uint64_t v = 0;
        if (!Little(v, 8)) return false;
        d = BitsAs<double>(v);
        return true;
    }
};

}  // namespace eng::bytes
