#pragma once
// Numbers as labels and log lines show them: whole numbers plainly, floats in their shortest
// round-trip form (1, 0.5, 10000). Forwards to the engine's number text from a file of its own,
// because the engine's UI label class and its number-text namespace share the name eng::Text
// and so cannot be included together.
#include <string>

namespace numtext {
std::string Num(int v);
std::string Num(float v);
}  // namespace numtext
