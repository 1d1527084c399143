#pragma once
// Numbers as the game writes them into labels and log lines: whole numbers plainly, floats in
// their shortest round-trip decimal (1, 0.5, 10000), and the en-US patterns the screens use.
#include <cstddef>
#include <string>

namespace eng::NumberText {

std::string Num(int v);
std::string Num(long long v);
std::string Num(float v);
std::string Num(double v);
std::string Num(bool v);               // "True" / "False"
std::string Grouped(long long v);      // "#,##0": 1,000
std::string Fixed0(float v);           // nearest whole number, halves away from zero: "1"

// The same texts as Num, written into a caller's buffer of at least kMaxChars, for a line
// built in a frame without touching the heap. Each returns the end of what it wrote.
inline constexpr std::size_t kMaxChars = 64;
char* Write(char* out, int v);
char* Write(char* out, long long v);
char* Write(char* out, float v);
char* Write(char* out, double v);
char* Write(char* out, bool v);

}  // namespace eng::NumberText
