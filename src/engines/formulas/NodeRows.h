// A row of values per node of a part, kept wherever the caller has room for
// it: node v's row starts at base + v * stride, or at base + place[v] * stride
// when a place is given for every node. The formulas engine lends the count
// table's runs as work space this way (FormulaEngine.cpp, WorkRows), so that
// fewer per-node tables are needed beside it.
#pragma once

#include <cstdint>
#include <span>

template <typename T>
struct NodeRowsOf {
    T* base = nullptr;
    int64_t stride = 0;
    std::span<const int32_t> place = {};

    T* operator[](int32_t v) const { return base + (place.empty() ? int64_t{v} : int64_t{place[v]}) * stride; }
    // The same rows from their entry `first` on.
    NodeRowsOf From(int64_t first) const { return {base + first, stride, place}; }
};
