// libFuzzer target: the save record through the game's own load path. The profile object the
// scenes build starts on a store holding the input as its record and saves at once. Whatever
// the record held, the player's data is never lost: a record that loads is saved in a form
// that loads back to the same save, and one that does not load is kept aside, word for word,
// before the new record replaces it. The first byte picks how the record was stored (as text,
// or tagged as a whole number or a real, as a hand-edited store may hold it).
#include <charconv>
#include <memory>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/comunication.h"
#include "scenes/ProfileObject.h"

namespace {

// One process start: a fresh engine on an in-memory store, the store seeded by `seed`, the
// profile object built and started, then saved. Returns the record as saved.
std::string StartAndSave(void (*seed)(eng::PrefsStore&, std::string_view), std::string_view record,
                         std::string* kept = nullptr, bool* keptAny = nullptr) {
    auto engine = std::make_unique<eng::Engine>();
    seed(engine->Get<eng::PrefsStore>(), record);
    engine->world().BeginBuild();
    comunication* profile = scenes::BuildProfileObject(engine->world());
    engine->world().EndBuild();
    engine->Frame(1.f / 60.f);
    if (comunication::InfoControl != profile) fuzz::Broken("the profile did not start");
    profile->Save();
    std::string saved = eng::Prefs::GetString(profile_keys::kSaveRecord, "");
    if (kept) *kept = eng::Prefs::GetString(profile_keys::kUnreadableRecord, "");
    if (keptAny) *keptAny = eng::Prefs::HasKey(profile_keys::kUnreadableRecord);
    engine.reset();
    return saved;
}

void AsText(eng::PrefsStore& s, std::string_view r) { s.SetString(profile_keys::kSaveRecord, r); }
void AsWhole(eng::PrefsStore& s, std::string_view r) {
    std::int64_t v = static_cast<std::int64_t>(r.size());
    std::from_chars(r.data(), r.data() + r.size(), v);
    s.SetInt(profile_keys::kSaveRecord, v);
}
void AsReal(eng::PrefsStore& s, std::string_view r) {
    double v = static_cast<double>(r.size());
    std::from_chars(r.data(), r.data() + r.size(), v);
    if (v != v) v = 0.0;  // SQLite stores no NaN
    s.SetFloat(profile_keys::kSaveRecord, v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const int form = data[0] % 3;
    std::string_view record = fuzz::AsText(data + 1, size - 1);
    void (*seed)(eng::PrefsStore&, std::string_view) = form == 0 ? AsText : form == 1 ? AsWhole : AsReal;

    std::string kept;
    bool keptAny = false;
    const std::string saved = StartAndSave(seed, record, &kept, &keptAny);
    if (saved.empty()) fuzz::Broken("the profile saved no record");
    if (form != 0 && !keptAny) fuzz::Broken("a record stored as a number was overwritten without a kept copy");
    const bool loaded = !keptAny;
    if (form == 0 && !record.empty() && !loaded && kept != record)
        fuzz::Broken("an unreadable record was not kept word for word");

    // The saved record is a fixed point: it loads, and saves to itself.
    std::string keptAgain;
    bool keptAgainAny = false;
    const std::string again = StartAndSave(AsText, saved, &keptAgain, &keptAgainAny);
    if (keptAgainAny) fuzz::Broken("a record the game saved does not load");
    if (again != saved) fuzz::Broken("a saved record does not load back to the same save");
    return 0;
}
