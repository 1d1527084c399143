/*
 * Reads and writes preferences through one of two layers: the current engine's store, or an
 * in-memory scratch layer laid over it. While scratch is on, writes go only to that layer, and
 * reads ask it first and fall back to the store for keys it doesn't hold. Deletions are kept there
 * as empty entries that hide the stored value. The scratch layer and the write counter are shared
 * by the whole process, not held per engine.
 */
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "platform/core/StaticReset.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/text/NumberText.h"

namespace eng {
namespace {

// Looked up afresh on each call, so a change of current engine is followed at once.
PrefsStore& store() { return Engine::Current().Get<PrefsStore>(); }

std::uint64_t gWrites = 0;  // every write asked for, by any engine of the process

// The scratch layer over the store: a key's value, or nullopt for a key deleted there.
struct Scratch {
    bool on = false;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::optional<PrefsStore::Value>, std::less<>> over;
};
Scratch gScratch;
const StaticReset resetScratch([] { gScratch = Scratch{}; });

std::optional<PrefsStore::Value> Lookup(std::string_view key) {
    if (gScratch.on) {
        // A key deleted in scratch returns nullopt here and must not fall through, or its stored
        // value would reappear.
        if (auto it = gScratch.over.find(key); it != gScratch.over.end()) return it->second;
    }
    return store().Get(key);
}

WriteResult Put(std::string_view key, PrefsStore::Value v) {
    gScratch.over[std::string(key)] = std::move(v);
    // The default result means stored and changed; a scratch write has no failure to report.
    return {};
}

// A scratch value as the store would list it, numbers in the store's own form.
PrefEntry EntryOf(std::string_view key, const PrefsStore::Value& v) {
    std::string text = v.s;
    if (v.type == PrefsStore::Type::Int) text = NumberText::Num(static_cast<long long>(v.i));
    if (v.type == PrefsStore::Type::Float) text = NumberText::Num(static_cast<float>(v.f));
    return PrefEntry{std::string(key), PrefsStore::TypeName(v.type), std::move(text)};
}

}  // namespace

const char* WriteProblemName(WriteProblem problem) {
    switch (problem) {
        case WriteProblem::None: return "stored";
        case WriteProblem::DiskFull: return "the disk is full";
        case WriteProblem::InUse: return "the store is in use by another program";
        case WriteProblem::NotWritable: return "the store cannot be written";
        case WriteProblem::Failed: return "the store failed";
    }
    return "the store failed";
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Lookup(key);
    if (!v || v->type != PrefsStore::Type::Int) return defaultValue;
    // An integer outside the range of int gives the default, not a wrapped number: 3000000000 read
    // with default 5 returns 5.
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v->i);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = Lookup(key);
    if (!v || v->type != PrefsStore::Type::Float) return defaultValue;
    return static_cast<float>(v->f);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Lookup(key);
    if (!v || v->type != PrefsStore::Type::String) return std::string(defaultValue);
    // Lookup returned a copy, so moving out of it leaves the scratch layer intact.
    return std::move(v->s);
}

std::uint64_t Prefs::Writes() { return gWrites; }

std::optional<PrefEntry> Prefs::Row(std::string_view key) {
    if (gScratch.on) {
        if (auto it = gScratch.over.find(key); it != gScratch.over.end()) {
            if (!it->second) return std::nullopt;
            return EntryOf(key, *it->second);
        }
    }
    return store().Row(key);
}

WriteResult Prefs::CopyRow(std::string_view from, std::string_view to) {
    if (gScratch.on) {
        auto v = Lookup(from);
        // Both lookups see the merged view, so a target deleted in scratch counts as free even if
        // the store still holds it.
        if (!v || Lookup(to)) return WriteResult{WriteProblem::None, false};
        return Put(to, std::move(*v));
    }
    // Counted before the store answers, so failed writes count too; scratch writes don't.
    ++gWrites;
    return store().CopyRow(from, to);
}

WriteResult Prefs::SetInt(std::string_view key, int value) {
    if (gScratch.on) return Put(key, {PrefsStore::Type::Int, value, 0.0, {}});
    ++gWrites;
    return store().SetInt(key, value);
}
WriteResult Prefs::SetFloat(std::string_view key, float value) {
    if (gScratch.on) return Put(key, {PrefsStore::Type::Float, 0, static_cast<double>(value), {}});
    ++gWrites;
    return store().SetFloat(key, value);
}
WriteResult Prefs::SetString(std::string_view key, std::string_view value) {
    if (gScratch.on) return Put(key, {PrefsStore::Type::String, 0, 0.0, std::string(value)});
    ++gWrites;
    return store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) { return Lookup(key).has_value(); }
WriteResult Prefs::DeleteKey(std::string_view key) {
    if (gScratch.on) {
        // Must be asked before the deletion is recorded, since afterwards the key always looks
        // missing.
        const bool had = Lookup(key).has_value();
        gScratch.over[std::string(key)] = std::nullopt;
        return WriteResult{WriteProblem::None, had};
    }
    ++gWrites;
    return store().Delete(key);
}
std::vector<PrefEntry> Prefs::List() {
    std::vector<PrefEntry> rows = store().List();
    if (!gScratch.on || gScratch.over.empty()) return rows;
    // Being ordered by key, the map also gives the result its sorted order.
    std::map<std::string, PrefEntry, std::less<>> merged;
    for (PrefEntry& e : rows) merged.emplace(e.key, std::move(e));
    // With a and b stored, b deleted and c set in scratch, the list is a and c.
    for (const auto& [key, v] : gScratch.over) {
        if (v) merged[key] = EntryOf(key, *v);
        else merged.erase(key);
    }
    std::vector<PrefEntry> out;
    out.reserve(merged.size());
    for (auto& [key, e] : merged) out.push_back(std::move(e));
    return out;
}

void Prefs::BeginScratch() {
    // Scratch layers don't nest: beginning again discards what the running one held.
    gScratch.over.clear();
    gScratch.on = true;
}

void Prefs::EndScratch() { gScratch = Scratch{}; }

bool Prefs::scratch() { return gScratch.on; }

const StoreStatus& Prefs::Status() { return store().status(); }

void Prefs::SetRewriter(const void* owner, std::function<void()> rewrite) { store().SetRewriter(owner, std::move(rewrite)); }

// A batch on the scratch layer has nothing to commit: its writes are in memory already.
Prefs::Batch::Batch() : onStore_(!gScratch.on) {
    // The layer is chosen once, at construction, so a batch begun on the store is also committed
    // there if scratch starts meanwhile.
    if (onStore_) store().BeginBatch();
}

Prefs::Batch::~Batch() {
    // Commits on every way out of the scope, an exception included, unless Commit already ran. The
    // result is dropped here; call Commit to learn it.
    if (open_ && onStore_) store().CommitBatch();
}

WriteResult Prefs::Batch::Commit() {
    if (open_ && onStore_) stored_ = store().CommitBatch();
    open_ = false;
    // A second call returns the first result without committing again; on scratch it is the
    // default, a success.
    return stored_;
}

}  // namespace eng
