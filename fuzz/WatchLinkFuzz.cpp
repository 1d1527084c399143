// libFuzzer target: a shared link's recording (the text after watch=) as the game reads it.
// Any text either is refused with a reason or reads into a recording whose text reads back to
// the very same recording; what it holds then walks frame by frame to exactly its frame count.
// The first byte picks whether the input is the link text itself or the bytes behind it, so
// both the text layer and the binary layer get deep inputs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "run/RunRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text;
    if (data[0] & 1) {
        text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        text = url_text::Encode(std::vector<std::uint8_t>(data + 1, data + size));
    }
    std::string why;
    auto rec = RunRecording::FromText(text, why);
    if (!rec) {
        if (why.empty()) fuzz::Broken("a refused recording gave no reason");
        return 0;
    }
    const std::string again = rec->Text();
    if (again.size() > RunRecording::kMaxTextBytes) fuzz::Broken("a recording that read is too long to write");
    auto back = RunRecording::FromText(again, why);
    if (!back || !(*back == *rec)) fuzz::Broken("a recording did not read back as it was written");
    eng::InputRecording::Reader walk(rec->input);
    std::int64_t frames = 0;
    while (walk.Next(nullptr) >= 0) ++frames;
    if (!walk.error().empty() || frames != rec->input.frames) fuzz::Broken("a recording that read does not walk");
    return 0;
}
