/*
 * Hands each number on to eng::NumberText, so callers depend on these three functions alone.
 */
#include "profile/Numbers.h"

#include "platform/text/NumberText.h"

namespace numtext {
std::string Num(int v) { return eng::NumberText::Num(v); }
std::string Num(float v) { return eng::NumberText::Num(v); }
std::string Grouped(int v) { return eng::NumberText::Grouped(v); }
}  // namespace numtext
