/*
 * Implements the Prefs functions as thin calls into the current engine's PrefsStore, which is
 * looked up afresh on each call, so an engine must be current. The getters turn a missing key,
 * another stored type or an int that does not fit into the caller's default. Batch ties a store
 * transaction to a scope.
 */
#include "platform/prefs/Prefs.h"

#include <limits>

#include "platform/prefs/PrefsStore.h"

namespace eng {
namespace {

PrefsStore& store() { return Engine::Current().Get<PrefsStore>(); }

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = store().Get(key);
    if (!v || v->type != PrefsStore::Type::Int) return defaultValue;
    // The store holds 64-bit integers, so a row with 3000000000 gives the default here instead of
    // a wrapped number.
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v->i);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = store().Get(key);
    if (!v || v->type != PrefsStore::Type::Float) return defaultValue;
    return static_cast<float>(v->f);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = store().Get(key);
    if (!v || v->type != PrefsStore::Type::String) return std::string(defaultValue);
    return std::move(v->s);
}

std::optional<PrefEntry> Prefs::Row(std::string_view key) { return store().Row(key); }
bool Prefs::CopyRow(std::string_view from, std::string_view to) { return store().CopyRow(from, to); }

void Prefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return store().Has(key); }
void Prefs::DeleteKey(std::string_view key) { store().Delete(key); }
std::vector<PrefEntry> Prefs::List() { return store().List(); }

Prefs::Batch::Batch() { store().BeginBatch(); }

// The result is dropped here; call Commit() to learn whether the changes were stored.
Prefs::Batch::~Batch() {
    if (open_) store().CommitBatch();
}

bool Prefs::Batch::Commit() {
    // Clearing open_ keeps the destructor from closing an enclosing batch, and a repeated call
    // returns the first answer.
    if (open_) stored_ = store().CommitBatch();
    open_ = false;
    return stored_;
}

}  // namespace eng
