// libFuzzer target: the UI's rich-text parser and the input-script reader take any bytes
// without crashing. Rich text keeps every character that is not part of a paired colour tag,
// so the plain text is never longer than the input; a script loads the same way every time,
// and a refused one keeps no events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::size_t plain = 0;
    for (const eng::TextRun& r : eng::Text::ParseRichText(text)) {
        if (r.text.empty()) std::abort();  // runs are never empty
        plain += r.text.size();
    }
    if (plain > size) std::abort();

    static eng::Engine engine;
    eng::InputScript script(engine);
    bool loaded = script.LoadText(text, "fuzz.txt");
    int events = script.eventCount();
    if (script.LoadText(text, "fuzz.txt") != loaded || script.eventCount() != events) std::abort();
    if (!loaded && events != 0) std::abort();  // a refused script keeps nothing
    return 0;
}
