#pragma once
// The preferences store: integers, floats and texts by key, in one SQLite file `prefs.sqlite3`
// in the data directory (an in-memory store when the engine has no data directory).
// A value read as another type than it was stored gives the caller's default.
#include <cstdint>
#include <functional>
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

// Why a write did not reach the disk.
enum class WriteProblem {
    None,
    DiskFull,     // the disk (or the file size limit) has no room
    InUse,        // another program, or another copy of the game, holds the store
    NotWritable,  // the file or its directory refuses writes
    Failed,       // anything else
};
const char* WriteProblemName(WriteProblem problem);

// What became of one write or batch. True when the change is on disk; a delete or copy that
// found nothing to do is no failure (`ok()`) but changed nothing.
struct WriteResult {
    WriteProblem problem = WriteProblem::None;
    bool changed = true;
    bool ok() const { return problem == WriteProblem::None; }
    explicit operator bool() const { return ok() && changed; }
};

// What the player may need to be told about the store, for whoever shows notices. The counters
// only grow, so a reader notices a new event by comparing with the value it saw last.
struct StoreStatus {
    // The latest write's problem; None once a write succeeds again.
    WriteProblem failing = WriteProblem::None;
    // One more whenever writes start to fail, or fail for another reason than before.
    unsigned failureSpells = 0;
    // A damaged store was set aside: under this file name, in the data directory.
    std::string keptAs;
    unsigned replacements = 0;
    // The last one was found at open, so the game starts anew; otherwise it was found during
    // play and the live values were carried over to the fresh store.
    bool replacedAtOpen = false;
    // Another copy of the game owns the data directory: this one keeps its changes in memory.
    bool throwAway = false;
};

namespace Prefs {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
// The entry under `key` as stored, whatever its type: for telling a missing key from one held in
// another form than asked for (the getters give the default for both).
std::optional<PrefEntry> Row(std::string_view key);
// Copies an entry to a new key exactly as stored; never replaces an entry already under `to`
// (then, or when `from` is missing, the result is ok but unchanged).
WriteResult CopyRow(std::string_view from, std::string_view to);
WriteResult SetInt(std::string_view key, int value);
WriteResult SetFloat(std::string_view key, float value);
WriteResult SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
WriteResult DeleteKey(std::string_view key);
std::vector<PrefEntry> List();  // sorted by key

// Until EndScratch, every set, delete and copy lands in memory over the store and every read
// sees it there first; EndScratch drops all of it, so the store is exactly as it was. For play
// that must leave nothing behind (a watched recording runs the game's own saves).
void BeginScratch();
void EndScratch();
bool scratch();

const StoreStatus& Status();
// How many sets, deletes and copies were asked of the store since the program started: one who
// watches it (a checker, a tool) compares it with the count it saw last to know when to look.
std::uint64_t Writes();
// When a store found damaged during play is replaced by a fresh one, `rewrite` is called to put
// the live state (what the game holds in memory) into it. One owner at a time; the owner clears
// it (nullptr) before it goes.
void SetRewriter(const void* owner, std::function<void()> rewrite);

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
    WriteResult Commit();

private:
    bool open_ = true;
    bool onStore_ = true;
    WriteResult stored_;
};
}  // namespace Prefs

}  // namespace eng
