/*
 * Turns a recorded run into link text and back. Going out, the fields are packed into bytes and
 * those are spelled in a 64-character alphabet; coming in, the text is length-checked, decoded,
 * and read field by field with range checks. Writer and reader share no table of fields, so their
 * order and encodings must be changed together. A refusal returns an empty optional and puts the
 * reason in `why`; on success `why` is left as it was.
 */
#include "run/RunRecording.h"

#include <cmath>
#include <climits>
#include <cstring>

#include "boot/LoadingScreenManager.h"
#include "boot/SceneIndex.h"
#include "garage/MainMenuGarage.h"
#include "platform/core/ByteCodec.h"

namespace {

using eng::bytes::BitsAs;
using eng::bytes::PutVarint;

// The reader takes this as the highest category it accepts, and as the one category with its own
// car count.
constexpr int kTestDriveCategory = garage_names::kLastCategory;
constexpr int kCarsPerCategory = 4;
constexpr int kTestDriveCars = 12;

// The record's reader, with its whole numbers bounded as they are read.
struct In : eng::bytes::Reader {
    // A whole number from 0 to `most`.
    bool Int(int& out, int most) {
        // Compared at full 64-bit width before narrowing, so a huge value cannot wrap into range.
        // `most` must not be negative: the cast would turn it into an enormous limit. On failure
        // `out` keeps its old value.
        std::uint64_t v = 0;
        if (!Varint(v) || v > static_cast<std::uint64_t>(most)) return false;
        out = static_cast<int>(v);
        return true;
    }
};

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The inverse of kAlphabet, so the two must change together. Anything outside the alphabet, '='
// included, gives -1.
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
    // Four characters per three bytes, rounded up: 1 byte needs 2, 2 need 3, 3 need 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    // A tail of one or two bytes is filled with zero bits and written without '=' signs. The
    // single byte 1 gives sextets 0 and 16, hence "AQ".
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

// Replaces the contents of `out`; after a false return it may hold a partly decoded prefix.
bool Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    // One character left over carries only 6 bits, too few for a byte, so no encoder output has
    // this length.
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
            // Drops the bits just written out, leaving only those still waiting. Without this the
            // final check would see old data. "AQ" yields byte 1 with nothing left; "AR" leaves a
            // 1 and is refused.
            acc &= (1u << bits) - 1;
        }
    }
    // The bits left over must be the zero padding a writer leaves, so one recording has one text.
    return acc == 0;
}

}  // namespace url_text

// Writes without checking: a negative count becomes a huge varint, which FromBytes then refuses.
std::vector<std::uint8_t> RunRecording::Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(96 + input.events.size());
    out.push_back(static_cast<std::uint8_t>(kVersion));
    for (std::uint64_t w : random.words) eng::bytes::PutLittle(out, w, 8);
    eng::bytes::PutLittle(out, random.seed, 8);
    PutVarint(out, static_cast<std::uint64_t>(start.sceneIndex));
    PutVarint(out, static_cast<std::uint64_t>(start.trackLevel));
    PutVarint(out, static_cast<std::uint64_t>(start.playerLevel));
    PutVarint(out, static_cast<std::uint64_t>(start.missionGems));
    PutVarint(out, static_cast<std::uint64_t>(start.missionOvertakes));
    eng::bytes::PutFloat(out, start.missionArmour);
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
    std::size_t pos = 0;
    // The reader advances this same `pos`, which the steering byte, the input and the end check
    // below carry on from.
    In in{{bytes.data(), bytes.size(), pos}};
    RunRecording r;
    auto fail = [&](const char* what) -> std::optional<RunRecording> {
        why = what;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("it is empty");
    if (bytes[0] != kVersion) return fail("it is from another version of the game");
    pos = 1;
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
    // NaN compares false against both bounds, so it needs the finite test to be caught.
    if (!std::isfinite(s.missionArmour) || s.missionArmour < 0.f || s.missionArmour > 1.f)
        return fail("its armour is out of range");
    if (!in.Int(s.catID, kTestDriveCategory)) return fail("its car category is out of range");
    // The limit depends on the category, which therefore has to be read first: cars 0 to 11 for
    // the test drive category, 0 to 3 for the others.
    if (!in.Int(s.carID, (s.catID == kTestDriveCategory ? kTestDriveCars : kCarsPerCategory) - 1))
        return fail("its car is out of range");
    // Read straight from the array, so the bounds test must come before the access.
    if (pos >= bytes.size() || bytes[pos] > 1) return fail("its steering mode is out of range");
    s.isTiltControl = bytes[pos++] == 1;
    for (int& n : s.powerUps)
        if (!in.Int(n, kMaxCount)) return fail("a power-up count is out of range");
    if (!in.Int(s.loadingID, LoadingScreenManager::kBackgrounds - 1)) return fail("its loading picture is out of range");
    if (!in.Int(r.score, INT_MAX)) return fail("its score is out of range");
    std::string inputWhy;
    if (!eng::InputRecording::Read(bytes.data(), bytes.size(), pos, r.input, inputWhy)) {
        why = "its input is damaged: " + inputWhy;
        return std::nullopt;
    }
    // Input is the last field, so anything after it means the bytes are not one whole recording.
    if (pos != bytes.size()) return fail("it has bytes past its end");
    return r;
}

std::string RunRecording::Text() const { return url_text::Encode(Bytes()); }

std::optional<RunRecording> RunRecording::FromText(std::string_view text, std::string& why) {
    if (text.empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    // Checked before decoding, so overlong text costs no allocation for its bytes.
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
