#pragma once
// The preferences store: integers, floats and texts by key, in one SQLite file `prefs.sqlite3`
// in the data directory (an in-memory store when the engine has no data directory).
// A value read as another type than it was stored gives the caller's default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PrefEntry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text
};

namespace Prefs {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
// The entry under `key` as stored, whatever its type: for telling a missing key from one held in
// another form than asked for (the getters give the default for both).
std::optional<PrefEntry> Row(std::string_view key);
// Copies an entry to a new key exactly as stored; never replaces an entry already under `to`.
bool CopyRow(std::string_view from, std::string_view to);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
std::vector<PrefEntry> List();  // sorted by key

// Every set and delete while a Batch lives is one transaction: stored together when the batch
// ends, or not at all (a kill, or a write that fails). For any change that spans several keys,
// such as a car key and the save record:
//   { Prefs::Batch batch;  Prefs::SetString("car21", "211");  profile.Save(); }
// Batches nest; the outermost one commits. Commit() ends it early and answers whether it stored.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool Commit();

private:
    bool open_ = true;
    bool stored_ = false;
};
}  // namespace Prefs

}  // namespace eng
