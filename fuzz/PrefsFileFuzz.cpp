// libFuzzer target: any file where the preferences store lives. Whatever prefs.sqlite3 holds
// (a real store, a torn one, garbage), opening it gives a store on disk that takes and returns
// values; a file that is not a readable store is moved aside, never deleted.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/prefs/PrefsStore.h"

using eng::StoreStatus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    fuzz::EmptyScratchDir();
    const std::filesystem::path dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir / eng::PrefsStore::kFileName, fuzz::AsText(data, size));
    {
        eng::PrefsStore store(dir.string());
        (void)store.List();
        (void)store.Get("QuarvelStudio.kvq");
        if (store.inMemory()) fuzz::Broken("a writable data directory gave an in-memory store");
        if (!store.SetString("fuzz.key", "value") || !store.SetInt("fuzz.count", 7))
            fuzz::Broken("the opened store refuses a value");
        auto text = store.Get("fuzz.key");
        auto count = store.Get("fuzz.count");
        if (!text || text->s != "value" || !count || count->i != 7) fuzz::Broken("the opened store lost a value");
        // A store set aside as it opened is kept whole under the name the player is told. (One
        // found damaged later is kept as it was then, with this session's writes in it.)
        const StoreStatus& status = store.status();
        if (status.replacements > 0 && status.replacedAtOpen &&
            fuzz::ReadFileText(dir / status.keptAs) != fuzz::AsText(data, size))
            fuzz::Broken("the store set aside is not the file that was there");
    }
    // What was there before is either the store now open, or kept beside it.
    int files = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        (void)e;
        ++files;
    }
    if (size > 0 && files < 1) fuzz::Broken("the store file is gone");
    eng::PrefsStore reopened(dir.string());
    auto text = reopened.Get("fuzz.key");
    if (!text || text->s != "value") fuzz::Broken("a value set does not outlive its store being closed");
    return 0;
}
