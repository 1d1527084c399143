#include "platform/json/JsonRecord.h"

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

// Deeper nesting than any record has is refused before parsing, so no input can make the
// parser or the value's destructor recurse without bound.
constexpr int kMaxDepth = 64;

bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The parser's own DOM builder, told not to throw (the web build runs without exceptions), that
// keeps the parser's message of what went wrong and where.
struct ParseKeepingMessage : nlohmann::detail::json_sax_dom_parser<json> {
    explicit ParseKeepingMessage(json& doc) : json_sax_dom_parser(doc, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        message = ex.what();
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::string message;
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

std::optional<int> AsInt(const json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    // A whole number written as 3.0 by another writer is still that number.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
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
        auto i = AsInt(*j);
        if (!i) return Fail(name, "a 32-bit integer", *j);
        if (assign_) v = *i;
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
        for (auto it = j->begin(); it != j->end(); ++it) {
            auto k = KeyAsInt(it.key());
            auto val = AsInt(it.value());
            if (!k || !val) return Fail(name, "an object of integer keys and values", *j);
            parsed[*k] = *val;
        }
        if (assign_) v = std::move(parsed);
    }

private:
    const json* Member(const char* name) {
        if (!byMember_ && !problems.empty()) return nullptr;
        auto it = in_.find(name);
        return it == in_.end() ? nullptr : &*it;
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
    if (!NestingWithin(text, kMaxDepth)) {
        error = "JSON record: nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    ParseKeepingMessage parse(doc);
    if (!json::sax_parse(text.begin(), text.end(), &parse)) {
        // The parser's message quotes the text it stopped in, which may be megabytes long.
        error = "JSON record: " + Log::Clip(parse.message);
        return false;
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
