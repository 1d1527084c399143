#pragma once
// A line of text put together from parts (words, numbers) in a buffer of its own, for log
// lines and labels written during a run: `Log::Info(TextLine() << "gems: " << count)`. Numbers
// read as NumberText::Num writes them. A line longer than the buffer moves to the heap and
// stays whole; the lines a frame writes fit.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class TextLine {
public:
    static constexpr std::size_t kInline = 256;

    TextLine() = default;
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    TextLine& operator<<(std::string_view text);
    TextLine& operator<<(const char* text) { return *this << std::string_view(text); }
    TextLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextLine& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextLine& operator<<(int v);
    TextLine& operator<<(long long v);
    TextLine& operator<<(float v);
    TextLine& operator<<(double v);
    TextLine& operator<<(bool v);

    std::string_view view() const { return spilled_ ? std::string_view(spill_) : std::string_view(buf_, size_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    void Clear();

private:
    template <class T> TextLine& Number(T v);

    char buf_[kInline];
    std::size_t size_ = 0;
    bool spilled_ = false;
    std::string spill_;
};

}  // namespace eng
