#pragma once
// The engine log. Three sinks: stderr, a file (one entry per line, "INFO: text", with a newline
// inside a text written as the two characters \n) and an in-memory capture for tests.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Sink control. The file sink returns false (and logs to stderr) when the file cannot be opened.
bool OpenFile(const std::string& path);
void CloseFile();
void SetStderr(bool on);
// "INFO: text" with newlines escaped: the line the file sink writes.
std::string FormatLine(LogLevel level, std::string_view text);

// Outside input in a log line is shown only in part, so a hostile file or argument cannot fill
// the log: at most kQuoteLimit bytes of it (cut at a character boundary), then its length.
inline constexpr std::size_t kQuoteLimit = 200;
// 'text', or 'first 200 bytes...' (10485760 bytes).
std::string Quote(std::string_view text);
// The same without the quotes, for a message that already carries input (a parser's error).
std::string Clip(std::string_view text);
}  // namespace Log

// Collects every entry written while it lives (nested captures each see everything).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;           // any entry equal to text
    bool ContainsPrefix(std::string_view prefix) const;   // any entry starting with prefix
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    // Index of the first entry equal to text at or after `from`, or -1.
    int IndexOf(std::string_view text, int from = 0) const;
    void Clear() { entries_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace eng
