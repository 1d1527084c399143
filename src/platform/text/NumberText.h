#pragma once
// Numbers as the game writes them into labels and log lines: whole numbers plainly, floats in
// their shortest round-trip decimal (1, 0.5, 10000), and the en-US patterns the screens use.
#include <string>

namespace eng::NumberText {

std::string Num(int v);
std::string Num(long long v);
std::string Num(float v);
std::string Num(double v);
std::string Num(bool v);               // "True" / "False"
std::string Grouped(long long v);      // "#,##0": 1,000
std::string Fixed0(float v);           // nearest whole number, halves away from zero: "1"

}  // namespace eng::NumberText
