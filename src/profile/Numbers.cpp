#include "profile/Numbers.h"

#include "platform/text/NumberText.h"

namespace numtext {
std::string Num(int v) { return eng::Text::Num(v); }
std::string Num(float v) { return eng::Text::Num(v); }
}  // namespace numtext
