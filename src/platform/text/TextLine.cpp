/*
 * Appends text to a fixed buffer and moves to a heap string once a part no longer fits. Numbers
 * are formatted on the stack and take the same path as text.
 */
#include "platform/text/TextLine.h"

#include <cstring>

#include "platform/text/NumberText.h"

namespace eng {

TextLine& TextLine::operator<<(std::string_view text) {
    // After a spill even short parts go to the heap string, since view() then reads only that.
    // With 250 characters held, 6 more fit and 7 spill.
    if (!spilled_ && size_ + text.size() <= kInline) {
        std::memcpy(buf_ + size_, text.data(), text.size());
        size_ += text.size();
        return *this;
    }
    if (!spilled_) {
        spill_.assign(buf_, size_);
        spilled_ = true;
    }
    spill_.append(text);
    return *this;
}

template <class T> TextLine& TextLine::Number(T v) {
    char digits[NumberText::kMaxChars];
    return *this << std::string_view(digits, static_cast<std::size_t>(NumberText::Write(digits, v) - digits));
}

TextLine& TextLine::operator<<(int v) { return Number(v); }
TextLine& TextLine::operator<<(long long v) { return Number(v); }
TextLine& TextLine::operator<<(float v) { return Number(v); }
TextLine& TextLine::operator<<(double v) { return Number(v); }
TextLine& TextLine::operator<<(bool v) { return Number(v); }

void TextLine::Clear() {
    size_ = 0;
    spilled_ = false;
    spill_.clear();
}

}  // namespace eng
