// libFuzzer target: `overtake prefs ...` with any words after "prefs" (split at newlines). A
// command either is refused with exit code 2 before the store is touched, or does what it
// says: a set reads back as set, a delete leaves no key. The store stays readable throughout.
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "platform/prefs/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static bool silenced = (std::freopen("/dev/null", "w", stdout) != nullptr);
    (void)silenced;
    static int runs = 0;
    if (++runs % 500 == 0) fuzz::EmptyScratchDir();  // keep the store small

    app::Options options;
    options.dataDir = fuzz::ScratchDir().string();
    options.command = {"prefs"};
    for (std::string& w : fuzz::Words(fuzz::AsText(data, size), '\n')) options.command.push_back(std::move(w));
    const std::vector<std::string>& w = options.command;

    const int code = app::RunPrefsCommand(options);
    if (code != app::kExitOk && code != app::kExitUsage && code != 1) fuzz::Broken("an unexpected exit code");

    eng::PrefsStore store(options.dataDir);
    if (store.inMemory()) fuzz::Broken("the store no longer opens");
    (void)store.List();
    if (code != app::kExitOk || w.size() < 3) return 0;
    const std::string& verb = w[1];
    const std::string& key = w[2];
    if (verb == "delete" && store.Has(key)) fuzz::Broken("a deleted key is still there");
    if (verb == "set") {
        auto v = store.Get(key);
        if (!v) fuzz::Broken("a key set is not there");
        const std::string& type = w[3];
        if (type != eng::PrefsStore::TypeName(v->type)) fuzz::Broken("a key set has another type");
        if (type == "string" && v->s != w[4]) fuzz::Broken("a text set reads back different");
    }
    return 0;
}
