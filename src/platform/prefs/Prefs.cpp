#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <limits>

#include "platform/prefs/PrefsStore.h"

namespace eng {
namespace {

PrefsStore& store() { return Engine::Current().Get<PrefsStore>(); }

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
    auto v = store().Get(key);
    if (!v || v->type != PrefsStore::Type::Int) return defaultValue;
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

namespace {
std::uint64_t gWrites = 0;  // every write asked for, by any engine of the process
}  // namespace

std::uint64_t Prefs::Writes() { return gWrites; }

std::optional<PrefEntry> Prefs::Row(std::string_view key) { return store().Row(key); }
WriteResult Prefs::CopyRow(std::string_view from, std::string_view to) {
    ++gWrites;
    return store().CopyRow(from, to);
}

WriteResult Prefs::SetInt(std::string_view key, int value) {
    ++gWrites;
    return store().SetInt(key, value);
}
WriteResult Prefs::SetFloat(std::string_view key, float value) {
    ++gWrites;
    return store().SetFloat(key, value);
}
WriteResult Prefs::SetString(std::string_view key, std::string_view value) {
    ++gWrites;
    return store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) { return store().Has(key); }
WriteResult Prefs::DeleteKey(std::string_view key) {
    ++gWrites;
    return store().Delete(key);
}
std::vector<PrefEntry> Prefs::List() { return store().List(); }

const StoreStatus& Prefs::Status() { return store().status(); }

void Prefs::SetRewriter(const void* owner, std::function<void()> rewrite) { store().SetRewriter(owner, std::move(rewrite)); }

Prefs::Batch::Batch() { store().BeginBatch(); }

Prefs::Batch::~Batch() {
    if (open_) store().CommitBatch();
}

WriteResult Prefs::Batch::Commit() {
    if (open_) stored_ = store().CommitBatch();
    open_ = false;
    return stored_;
}

}  // namespace eng
