#include "orbits/ColorGroupedNeighbors.h"

#include <bit>

namespace {

int ClassOfBit(uint8_t bit) { return bit == 0 ? 0 : std::countr_zero(bit) + 1; }

}  // namespace

ColorGroupedNeighbors::ColorGroupedNeighbors(const Network& network, std::span<const uint8_t> colorBits,
                                             FormulaWorkers& workers) {
    const int32_t n = network.Size();
    colorClass_.resize(n);
    for (int32_t i = 0; i < n; ++i) colorClass_[i] = static_cast<uint8_t>(ClassOfBit(colorBits[i]));
    starts_.resize(static_cast<size_t>(n) * (kClasses + 1) + 1);
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        starts_[static_cast<size_t>(i) * (kClasses + 1)] = total;
        total += static_cast<int64_t>(network.nodes[i].neighbors.size());
    }
    targets_.resize(total);
    workers.ForEach(n, [&](int, int64_t i) {
        int64_t* at = &starts_[static_cast<size_t>(i) * (kClasses + 1)];
        const std::vector<int32_t>& list = network.nodes[i].neighbors;
        std::array<int64_t, kClasses> sizes{};
        for (int32_t j : list) ++sizes[colorClass_[j]];
        for (int c = 0; c < kClasses; ++c) at[c + 1] = at[c] + sizes[c];
        std::array<int64_t, kClasses> next{};
        for (int c = 0; c < kClasses; ++c) next[c] = at[c];
        for (int32_t j : list) targets_[next[colorClass_[j]]++] = j;
    }, 256);
}
