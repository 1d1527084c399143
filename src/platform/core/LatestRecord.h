#pragma once
// A record for tests and tools that keeps only its latest entries, so a long run holds a fixed
// amount: once `kept` entries are held, the older half goes (a shift inside the storage the
// record reserved, never an allocation).
#include <cstddef>
#include <vector>

namespace eng {

template <class T> void AppendLatest(std::vector<T>& record, const T& item, std::size_t kept) {
    if (record.size() >= kept) record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kept / 2));
    record.push_back(item);
}

}  // namespace eng
