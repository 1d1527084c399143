/*
 * Sends each log entry to stderr, to an open file and to every living capture. The level helpers
 * all go through Write, which builds one escaped line for the two streams but hands captures the
 * raw text. Quote and Clip are separate: callers use them to shorten outside input before logging
 * it. All functions share one set of sinks that lives as long as the process.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {

struct Sinks {
    bool toStderr = true;
    std::FILE* file = nullptr;
    // Not owned: each capture adds itself when built and removes itself when destroyed.
    std::vector<LogCapture*> captures;
    // Kept from line to line: writing a line allocates nothing once this has grown to the
    // longest line.
    std::string line;
};

// Built on first use, so static initialisers in other files can already log.
Sinks& sinks() {
    static Sinks s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO: ";
        case LogLevel::Warning: return "WARN: ";
        case LogLevel::Error: return "ERROR: ";
    }
    return "INFO: ";
}

}  // namespace

namespace {

void AppendLine(std::string& line, LogLevel level, std::string_view text) {
    line += Prefix(level);
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
}

}  // namespace

std::string Log::FormatLine(LogLevel level, std::string_view text) {
    std::string line;
    // 7 is the length of the longest prefix, "ERROR: "; escaped newlines take one byte more each
    // and may still grow the string.
    line.reserve(7 + text.size());
    AppendLine(line, level, text);
    return line;
}

namespace {

// Where a cut after at most `limit` bytes keeps UTF-8 sequences whole.
std::size_t CutAt(std::string_view text, std::size_t limit) {
    // Reads text[limit], so the text must be longer than the limit, as Excerpt ensures. A
    // three-byte character at 199 to 201 with limit 200 steps back to 199 and is dropped whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

std::string Excerpt(std::string_view text, bool quoted) {
    const char* q = quoted ? "'" : "";
    if (text.size() <= Log::kQuoteLimit) return q + std::string(text) + q;
    // The size given is that of the whole text, not of the part shown.
    return q + std::string(text.substr(0, CutAt(text, Log::kQuoteLimit))) + "..." + q + " (" +
           std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string Log::Quote(std::string_view text) { return Excerpt(text, true); }
std::string Log::Clip(std::string_view text) { return Excerpt(text, false); }

void Log::Write(LogLevel level, std::string_view text) {
    Sinks& s = sinks();
    if (s.toStderr || s.file) {
        std::string& line = s.line;
        line.clear();
        AppendLine(line, level, text);
        line += '\n';
        if (s.toStderr) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            // Flushed per line, so entries already written survive a crash of the program.
            std::fflush(s.file);
        }
    }
    for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::OpenFile(const std::string& path) {
    // The old file goes first, so after a failed open there is no file sink at all.
    CloseFile();
    sinks().file = std::fopen(path.c_str(), "we");  // close-on-exec: a started program gets no log
    if (!sinks().file) {
        std::fprintf(stderr, "ERROR: cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Log::CloseFile() {
    if (sinks().file) std::fclose(sinks().file);
    // Keeps Write off a closed file and makes a second close harmless.
    sinks().file = nullptr;
}

void Log::SetStderr(bool on) { sinks().toStderr = on; }

LogCapture::LogCapture() { sinks().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& v = sinks().captures;
    // Removal is by address, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::ContainsPrefix(std::string_view prefix) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.starts_with(prefix); });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

int LogCapture::IndexOf(std::string_view text, int from) const {
    // A negative start counts as 0; one past the end finds nothing.
    for (int i = std::max(0, from); i < static_cast<int>(entries_.size()); ++i)
        if (entries_[i].text == text) return i;
    return -1;
}

}  // namespace eng
