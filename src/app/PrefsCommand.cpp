#include "app/PrefsCommand.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "app/Boot.h"
#include "app/Product.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/text/NumberText.h"
#include "platform/text/ReadNumber.h"

namespace app {
namespace {

void AppendHex(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// A control byte would reach the player's terminal as a command of its own (a colour, a cursor
// move, a title): it is written \xNN. So is a C1 control in UTF-8 (C2 80 to C2 9F), which some
// terminals obey too. `fields`: one entry per line, split by tabs, so a tab, newline, return or
// backslash inside is written \t, \n, \r, \\ as before; otherwise (a value as it is) a tab and a
// newline stay as they are, which no terminal takes for a command.
std::string Escaped(const std::string& s, bool fields = true) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (fields) {
            if (c == '\t') { out += "\\t"; continue; }
            if (c == '\n') { out += "\\n"; continue; }
            if (c == '\r') { out += "\\r"; continue; }
            if (c == '\\') { out += "\\\\"; continue; }
        } else if (c == '\t' || c == '\n') {
            out += static_cast<char>(c);
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendHex(out, c);
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            AppendHex(out, c);
            AppendHex(out, static_cast<unsigned char>(s[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Also reads floats: the type of `out` decides what is accepted.
template <class T> bool ParseWhole(const std::string& s, T& out) { return eng::ReadNumber(s, out); }

std::string ValueText(const eng::PrefsStore::Value& v) {
    switch (v.type) {
        case eng::PrefsStore::Type::Int: return eng::NumberText::Num(static_cast<long long>(v.i));
        case eng::PrefsStore::Type::Float: return eng::NumberText::Num(static_cast<float>(v.f));
        case eng::PrefsStore::Type::String: return v.s;
    }
    // Reached only if the type is none of the three above.
    return {};
}

// The directory a read command looks in: the one asked for or the per-user default, made by
// nobody. A directory that is not there holds no preferences; a file in its place is an error.
bool ReadableDataDir(eng::Host& host, const std::string& requested, std::string& dir) {
    // Filled in only when the host is asked for its default; a requested directory is never empty
    // at the check below.
    std::string error;
    dir = requested.empty() ? host.DefaultDataDirectory(Product().dataDirName, error) : requested;
    if (dir.empty()) {
        std::fprintf(stderr, "overtake: no data directory for the game: %s (pass --data-dir DIR)\n", error.c_str());
        return false;
    }
    std::error_code ec;
    auto status = std::filesystem::status(dir, ec);
    // Tested before `ec`, because status() can report a missing path through `ec` as well, and
    // here that is not an error.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (ec || status.type() != std::filesystem::file_type::directory) {
        std::fprintf(stderr, "overtake: data directory %s cannot be used: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "it is not a directory");
        return false;
    }
    return true;
}

}  // namespace

int RunPrefsCommand(const Options& options) {
    const std::vector<std::string>& w = options.command;  // w[0] == "prefs"
    std::string verb = w.size() > 1 ? w[1] : "";
    std::size_t argc = w.size() >= 2 ? w.size() - 2 : 0;
    auto arg = [&](std::size_t i) -> const std::string& { return w[2 + i]; };

    bool shapeOk = (verb == "list" && argc == 0) || (verb == "get" && argc == 1) ||
                   (verb == "set" && argc == 3) || (verb == "delete" && argc == 1);
    if (!shapeOk) {
        if (verb.empty()) return UsageError("prefs needs list, get, set or delete");
        if (verb != "list" && verb != "get" && verb != "set" && verb != "delete")
            return UsageError("unknown prefs command " + eng::Log::Quote(verb));
        return UsageError("wrong number of words for prefs " + verb);
    }
    if ((verb == "get" || verb == "set" || verb == "delete") && arg(0).empty())
        return UsageError("a preference key cannot be empty");

    // Check the value before the store is touched.
    eng::PrefsStore::Value value;
    if (verb == "set") {
        const std::string& type = arg(1);
        const std::string& text = arg(2);
        if (type == "int") {
            int i = 0;
            if (!ParseWhole(text, i)) return UsageError(eng::Log::Quote(text) + " is not a 32-bit whole number");
            value.type = eng::PrefsStore::Type::Int;
            value.i = i;
        } else if (type == "float") {
            float f = 0.f;
            if (!ParseWhole(text, f) || !std::isfinite(f)) return UsageError(eng::Log::Quote(text) + " is not a finite number");
            value.type = eng::PrefsStore::Type::Float;
            value.f = f;
        } else if (type == "string") {
            value.type = eng::PrefsStore::Type::String;
            value.s = text;
        } else {
            return UsageError("the type of a preference is int, float or string, not " + eng::Log::Quote(type));
        }
    }

    // Reading opens the store read-only: it neither makes a store nor moves a damaged one
    // aside (that is the game's to do, with its log), so looking changes nothing.
    const bool reading = verb == "list" || verb == "get";
    std::string dataDir;
    std::unique_ptr<eng::Host> host = eng::MakeHost(Product());
    std::string error;
    if (reading) {
        if (!ReadableDataDir(*host, options.dataDir, dataDir)) return kExitUnwritable;
    } else if (!ResolveDataDir(*host, options.dataDir, dataDir, error)) {
        std::fprintf(stderr, "overtake: %s\n", error.c_str());
        return kExitUnwritable;
    }
    eng::PrefsStore store(dataDir, reading ? eng::PrefsStore::Access::ReadOnly : eng::PrefsStore::Access::ReadWrite);
    if (reading && !store.readError().empty()) {
        std::fprintf(stderr, "overtake: %s\n", store.readError().c_str());
        return kExitUnwritable;
    }
    if (!reading && store.inMemory()) {
        std::fprintf(stderr, "overtake: the preferences file in %s cannot be opened\n", dataDir.c_str());
        return kExitUnwritable;
    }

    if (verb == "list") {
        for (const eng::PrefEntry& e : store.List())
            std::printf("%s\t%s\t%s\n", Escaped(e.key).c_str(), e.type.c_str(), Escaped(e.value).c_str());
        return kExitOk;
    }
    if (verb == "get") {
        auto v = store.Get(arg(0));
        if (!v) {
            std::fprintf(stderr, "overtake: no preference %s\n", eng::Log::Quote(arg(0)).c_str());
            return 1;
        }
        std::string text = Escaped(ValueText(*v), false);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return kExitOk;
    }
    if (verb == "delete") {
        const eng::WriteResult removed = store.Delete(arg(0));
        if (!removed.ok()) {
            std::fprintf(stderr, "overtake: %s could not be deleted: %s\n", eng::Log::Quote(arg(0)).c_str(),
                         eng::WriteProblemName(removed.problem));
            return kExitUnwritable;
        }
        if (!removed.changed) {
            std::fprintf(stderr, "overtake: no preference %s\n", eng::Log::Quote(arg(0)).c_str());
            return 1;
        }
        return kExitOk;
    }
    const eng::WriteResult stored = value.type == eng::PrefsStore::Type::Int     ? store.SetInt(arg(0), value.i)
                                    : value.type == eng::PrefsStore::Type::Float ? store.SetFloat(arg(0), value.f)
                                                                                 : store.SetString(arg(0), value.s);
    if (!stored) {
        std::fprintf(stderr, "overtake: %s could not be stored: %s\n", eng::Log::Quote(arg(0)).c_str(),
                     eng::WriteProblemName(stored.problem));
        return kExitUnwritable;
    }
    return kExitOk;
}

}  // namespace app
