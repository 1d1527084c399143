#pragma once
// Numbers as labels and log lines show them: whole numbers plainly, floats in their shortest
// round-trip form (1, 0.5, 10000).
#include <string>

namespace numtext {
std::string Num(int v);
std::string Num(float v);
// "#,##0": digits grouped by thousands (1,000), as the gem counters show them.
std::string Grouped(int v);
}  // namespace numtext
