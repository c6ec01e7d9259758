// A row of values per node of a part, kept wherever the caller has room for
// it: node v's row starts at base + v * stride. The formulas engine lends the
// count table's runs as work space this way (FormulaEngine.cpp, WorkRows),
// so that no per-node table of sums is needed beside it.
#pragma once

#include <cstdint>

template <typename T>
struct NodeRowsOf {
    T* base = nullptr;
    int64_t stride = 0;

    T* operator[](int32_t v) const { return base + int64_t{v} * stride; }
};
