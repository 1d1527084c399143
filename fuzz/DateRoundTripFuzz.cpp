// libFuzzer target: the save record's date texts. Every moment the clock can produce, written
// in the en-US pattern, reads back to the same second; and a text the reader accepts writes
// back to a text that reads to the same moment. The first eight bytes are a moment, the whole
// input is also tried as a text.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/clock/DateTime.h"

namespace {

// Moments from 1 January of year 1 to well past 31 December of year 9999; the clock clamps a
// moment past the last second of 9999 to it (a clock set far ahead must not make the daily
// bonus pay at every start), so what it can produce is the clamped moment.
constexpr std::int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00Z
constexpr std::int64_t kLast = eng::DateTime::kMaxUnixSeconds + 400LL * 366 * 86400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size >= sizeof(std::int64_t)) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        const std::uint64_t span = static_cast<std::uint64_t>(kLast - kFirst) + 1;
        const eng::DateTime moment = eng::DateTime::FromUnix(kFirst + static_cast<std::int64_t>(raw % span)).Clamped();
        const std::int64_t s = moment.unixSeconds;
        auto back = eng::DateTime::ParseEnUS(moment.ToEnUS());
        if (!back || back->unixSeconds != s) fuzz::Broken("a written en-US date does not read back to its second");
        auto iso = eng::DateTime::ParseIso8601(moment.ToIso8601());
        if (!iso || iso->unixSeconds != s) fuzz::Broken("a written ISO 8601 time does not read back to its second");
    }
    std::string_view text = fuzz::AsText(data, size);
    if (auto parsed = eng::DateTime::ParseEnUS(text)) {
        auto again = eng::DateTime::ParseEnUS(parsed->ToEnUS());
        if (!again || *again != *parsed) fuzz::Broken("an accepted en-US date does not survive being written");
    }
    if (auto parsed = eng::DateTime::ParseIso8601(text)) {
        auto again = eng::DateTime::ParseIso8601(parsed->ToIso8601());
        if (!again || *again != *parsed) fuzz::Broken("an accepted ISO 8601 time does not survive being written");
    }
    return 0;
}
