#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/text/FloatText.h"

namespace eng {
namespace {

using nlohmann::json;

// Deeper nesting than any record has is not built: what lies below this depth is read past (the
// parser itself keeps no stack frames per level) and stands as null, so no input can make the
// value's destructor recurse without bound, and one deep member nothing reads costs nothing else.
constexpr int kMaxDepth = 64;

// The parser's events built into a value, told not to throw (the web build runs without
// exceptions), keeping the parser's message of what went wrong and where. Of a member given twice
// in one object the last is kept, as most readers of JSON do; the names are noted so the choice
// is not silent.
class RecordBuilder {
public:
    explicit RecordBuilder(json& root) : root_(root) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        if (skipped_ > 0) return true;
        json& object = *open_.back();
        if (object.contains(k) && std::find(duplicates.begin(), duplicates.end(), k) == duplicates.end())
            duplicates.push_back(k);
        key_ = std::move(k);
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }

    std::string message;
    std::vector<std::string> duplicates;

private:
    json* Place(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json&& v) {
        if (skipped_ == 0) Place(std::move(v));
        return true;
    }
    bool Open(json&& container) {
        if (skipped_ > 0 || static_cast<int>(open_.size()) >= kMaxDepth) {
            if (skipped_++ == 0) Place(json(nullptr));
            return true;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        if (skipped_ > 0) --skipped_;
        else open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;
    json::string_t key_;
    int skipped_ = 0;  // containers open below the depth that is built
};

std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

class Writer final : public RecordFields {
public:
    json out = json::object();
    void Field(const char* name, int& v) override { out[name] = v; }
    void Field(const char* name, float& v) override {
        if (std::isfinite(v)) {
            // The double nearest the float's shortest text: 0.1f is written 0.1, not
            // 0.10000000149011612, and reads back as the same float.
            std::string text = FloatText::Shortest(v, FloatText::Layout::Scientific);
            out[name] = std::strtod(text.c_str(), nullptr);
        } else {
            // JSON has no NaN or infinity: a record with one would never load again.
            Log::Warning(std::string("JSON record: member '") + name + "' is not a finite number; written as 0");
            out[name] = 0.0;
        }
    }
    void Field(const char* name, bool& v) override { out[name] = v; }
    void Field(const char* name, std::string& v) override { out[name] = v; }
    void Field(const char* name, std::map<int, int>& v) override {
        json m = json::object();
        for (auto& [k, val] : v) m[std::to_string(k)] = val;
        out[name] = std::move(m);
    }
};

// A whole number, clamped into the int range when it lies beyond it (`clamped` says so): a count
// another writer kept in 64 bits is still that count, as near as an int holds it.
std::optional<int> AsInt(const json& j, bool& clamped) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    clamped = false;
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        clamped = u > static_cast<std::uint64_t>(kMax);
        return clamped ? kMax : static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        clamped = i < kMin || i > kMax;
        return static_cast<int>(std::clamp<std::int64_t>(i, kMin, kMax));
    }
    // A whole number written as 3.0 by another writer is still that number.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        clamped = d < kMin || d > kMax;
        return static_cast<int>(std::clamp<double>(d, kMin, kMax));
    }
    return std::nullopt;
}

std::optional<int> KeyAsInt(const std::string& key) {
    int v = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || p != key.data() + key.size() || key.empty()) return std::nullopt;
    return v;
}

// Strict reading makes two passes over the record: the first only checks, the second assigns,
// so a record is either read completely or left exactly as it was. Reading by member makes one
// pass that assigns every good member and notes every bad one.
class Reader final : public RecordFields {
public:
    enum class Mode { Check, Assign, ByMember };
    Reader(const json& in, Mode mode) : in_(in), assign_(mode != Mode::Check), byMember_(mode == Mode::ByMember) {}
    std::vector<std::string> problems;

    void Field(const char* name, int& v) override {
        const json* j = Member(name);
        if (!j) return;
        bool clamped = false;
        auto i = AsInt(*j, clamped);
        if (!i) return Fail(name, "a 32-bit integer", *j);
        if (!assign_) return;
        if (clamped) NoteClamped(name, *j, *i);
        v = *i;
    }
    void Field(const char* name, float& v) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_number()) return Fail(name, "a number", *j);
        double d = j->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(name, "a number in the range of a 32-bit float", *j);
        if (assign_) v = static_cast<float>(d);
    }
    void Field(const char* name, bool& v) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_boolean()) return Fail(name, "true or false", *j);
        if (assign_) v = j->get<bool>();
    }
    void Field(const char* name, std::string& v) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_string()) return Fail(name, "a string", *j);
        if (assign_) v = j->get<std::string>();
    }
    void Field(const char* name, std::map<int, int>& v) override {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_object()) return Fail(name, "an object of integer keys and values", *j);
        std::map<int, int> parsed;
        bool anyClamped = false;
        for (auto it = j->begin(); it != j->end(); ++it) {
            bool clamped = false;
            auto k = KeyAsInt(it.key());
            auto val = AsInt(it.value(), clamped);
            if (!k || !val) return Fail(name, "an object of integer keys and values", *j);
            anyClamped = anyClamped || clamped;
            parsed[*k] = *val;
        }
        if (!assign_) return;
        if (anyClamped)
            Log::Warning(std::string("JSON record: member '") + name +
                         "' holds values beyond a 32-bit integer; they read as the nearest one");
        v = std::move(parsed);
    }

private:
    const json* Member(const char* name) {
        if (!byMember_ && !problems.empty()) return nullptr;
        auto it = in_.find(name);
        return it == in_.end() ? nullptr : &*it;
    }
    static void NoteClamped(const char* name, const json& got, int read) {
        Log::Warning(std::string("JSON record: member '") + name + "' is " + Log::Clip(Dump(got)) +
                     ", beyond a 32-bit integer; it reads as " + std::to_string(read));
    }
    void Fail(const char* name, const char* wanted, const json& got) {
        std::string shown = Dump(got);
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        problems.push_back(std::string("JSON record: member '") + name + "' must be " + wanted + ", not " + shown);
    }
    const json& in_;
    bool assign_;
    bool byMember_;
};

}  // namespace

std::string Json::ToJson(JsonRecord& record) {
    Writer w;
    record.Describe(w);
    return Dump(w.out);
}

namespace {

bool ParseObject(std::string_view text, json& doc, std::string& error) {
    // The parser would stop at a NUL byte and ignore what follows; JSON never holds one raw.
    if (text.find('\0') != std::string_view::npos) {
        error = "JSON record: the text holds a NUL byte";
        return false;
    }
    RecordBuilder parse(doc);
    if (!json::sax_parse(text.begin(), text.end(), &parse)) {
        // The parser's message quotes the text it stopped in, which may be megabytes long.
        error = "JSON record: " + Log::Clip(parse.message);
        return false;
    }
    if (!parse.duplicates.empty()) {
        std::string names;
        for (const std::string& n : parse.duplicates) names += (names.empty() ? "'" : ", '") + n + "'";
        Log::Warning("JSON record: " + Log::Clip(names) + (parse.duplicates.size() == 1 ? " is" : " are") +
                     " given more than once; the last of each is read");
    }
    if (!doc.is_object()) {
        error = "JSON record: the text is not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

bool Json::FromJson(std::string_view text, JsonRecord& record, std::string& error) {
    json doc;
    if (!ParseObject(text, doc, error)) return false;
    Reader check(doc, Reader::Mode::Check);
    record.Describe(check);
    if (!check.problems.empty()) {
        error = check.problems.front();
        return false;
    }
    Reader assign(doc, Reader::Mode::Assign);
    record.Describe(assign);
    return true;
}

bool Json::FromJsonByMember(std::string_view text, JsonRecord& record, std::vector<std::string>& problems,
                            std::string& error) {
    json doc;
    if (!ParseObject(text, doc, error)) return false;
    Reader reader(doc, Reader::Mode::ByMember);
    record.Describe(reader);
    problems.insert(problems.end(), reader.problems.begin(), reader.problems.end());
    return true;
}

std::string Json::MapToJson(const std::map<std::string, std::string>& map) {
    json j = json::object();
    for (auto& [k, v] : map) j[k] = v;
    return Dump(j);
}

std::string Json::StringToJson(std::string_view text) { return Dump(json(std::string(text))); }

}  // namespace eng
