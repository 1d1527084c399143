#include "run/RunRecording.h"

#include <cmath>
#include <climits>
#include <cstring>

#include "boot/SceneIndex.h"

namespace {

// The bits of one type as another (the web's standard library has no std::bit_cast yet).
template <class To, class From> To BitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

constexpr int kTestDriveCategory = 4;
constexpr int kCarsPerCategory = 4;
constexpr int kTestDriveCars = 12;

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct In {
    const std::vector<std::uint8_t>& b;
    std::size_t pos = 0;

    bool Varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= b.size()) return false;
            const std::uint8_t c = b[pos++];
            v |= static_cast<std::uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    // A whole number from 0 to `most`.
    bool Int(int& out, int most) {
        std::uint64_t v = 0;
        if (!Varint(v) || v > static_cast<std::uint64_t>(most)) return false;
        out = static_cast<int>(v);
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (b.size() - pos < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[pos + i]) << (8 * i);
        pos += 8;
        return true;
    }
    bool Float(float& f) {
        if (b.size() - pos < 4) return false;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[pos + i]) << (8 * i);
        pos += 4;
        f = BitsAs<float>(v);
        return true;
    }
};

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

namespace url_text {

std::string Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
    } else if (rest == 2) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

bool Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 == 1) return false;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = Sextet(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // The bits left over must be the zero padding a writer leaves, so one recording has one text.
    return acc == 0;
}

}  // namespace url_text

std::vector<std::uint8_t> RunRecording::Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(96 + input.events.size());
    out.push_back(static_cast<std::uint8_t>(kVersion));
    for (std::uint64_t w : random.words) PutU64(out, w);
    PutU64(out, random.seed);
    PutVarint(out, static_cast<std::uint64_t>(start.sceneIndex));
    PutVarint(out, static_cast<std::uint64_t>(start.trackLevel));
    PutVarint(out, static_cast<std::uint64_t>(start.playerLevel));
    PutVarint(out, static_cast<std::uint64_t>(start.missionGems));
    PutVarint(out, static_cast<std::uint64_t>(start.missionOvertakes));
    const std::uint32_t armour = BitsAs<std::uint32_t>(start.missionArmour);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(armour >> (8 * i)));
    PutVarint(out, static_cast<std::uint64_t>(start.catID));
    PutVarint(out, static_cast<std::uint64_t>(start.carID));
    out.push_back(start.isTiltControl ? 1 : 0);
    for (int n : start.powerUps) PutVarint(out, static_cast<std::uint64_t>(n));
    PutVarint(out, static_cast<std::uint64_t>(start.loadingID));
    PutVarint(out, static_cast<std::uint64_t>(score));
    input.Append(out);
    return out;
}

std::optional<RunRecording> RunRecording::FromBytes(const std::vector<std::uint8_t>& bytes, std::string& why) {
    In in{bytes};
    RunRecording r;
    auto fail = [&](const char* what) -> std::optional<RunRecording> {
        why = what;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("it is empty");
    if (bytes[0] != kVersion) return fail("it is from another version of the game");
    in.pos = 1;
    for (std::uint64_t& w : r.random.words)
        if (!in.U64(w)) return fail("it is cut short");
    if (!in.U64(r.random.seed)) return fail("it is cut short");
    RunStart& s = r.start;
    if (!in.Int(s.sceneIndex, scene_index::kCount - 1)) return fail("it is cut short or names no scene");
    if (!scene_index::IsRunScene(s.sceneIndex)) return fail("it names a scene that is no run");
    if (!in.Int(s.trackLevel, kMaxLevel) || s.trackLevel < 1) return fail("its road level is out of range");
    if (!in.Int(s.playerLevel, kMaxLevel) || s.playerLevel < 1) return fail("its level is out of range");
    if (!in.Int(s.missionGems, kMaxCount) || !in.Int(s.missionOvertakes, kMaxCount)) return fail("its mission is out of range");
    if (!in.Float(s.missionArmour)) return fail("it is cut short");
    if (!std::isfinite(s.missionArmour) || s.missionArmour < 0.f || s.missionArmour > 1.f)
        return fail("its armour is out of range");
    if (!in.Int(s.catID, kTestDriveCategory)) return fail("its car category is out of range");
    if (!in.Int(s.carID, (s.catID == kTestDriveCategory ? kTestDriveCars : kCarsPerCategory) - 1))
        return fail("its car is out of range");
    if (in.pos >= bytes.size() || bytes[in.pos] > 1) return fail("its steering mode is out of range");
    s.isTiltControl = bytes[in.pos++] == 1;
    for (int& n : s.powerUps)
        if (!in.Int(n, kMaxCount)) return fail("a power-up count is out of range");
    if (!in.Int(s.loadingID, kLoadingPictures - 1)) return fail("its loading picture is out of range");
    if (!in.Int(r.score, INT_MAX)) return fail("its score is out of range");
    std::string inputWhy;
    if (!eng::InputRecording::Read(bytes.data(), bytes.size(), in.pos, r.input, inputWhy)) {
        why = "its input is damaged: " + inputWhy;
        return std::nullopt;
    }
    if (in.pos != bytes.size()) return fail("it has bytes past its end");
    return r;
}

std::string RunRecording::Text() const { return url_text::Encode(Bytes()); }

std::optional<RunRecording> RunRecording::FromText(std::string_view text, std::string& why) {
    if (text.empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    if (text.size() > kMaxTextBytes) {
        why = "it is longer than any recording (" + std::to_string(text.size()) + " characters)";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!url_text::Decode(text, bytes)) {
        why = "it is not link text";
        return std::nullopt;
    }
    return FromBytes(bytes, why);
}
