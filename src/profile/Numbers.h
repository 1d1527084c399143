#pragma once
// Numbers as labels and log lines show them: whole numbers plainly, floats in their shortest
// round-trip form (1, 0.5, 10000).
#include <string>

namespace numtext {
std::string Num(int v);
std::string Num(float v);
}  // namespace numtext
