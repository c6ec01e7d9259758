// One node's counts held back in a worker while the node stays in a growing
// node set, so that the many additions it receives meanwhile reach its
// count vector as one addition per count. Keyed by orbit and colour-set
// index; colour sets only ever hold colours 1..5, so an index is at most 30,
// whatever the number of colour sets.
#pragma once

#include <cstdint>
#include <vector>

class HeldCounts {
public:
    explicit HeldCounts(int orbits, int64_t colorSets)
        : slots_(static_cast<uint32_t>(colorSets < 31 ? colorSets : 31)), values_(static_cast<size_t>(orbits) * slots_, 0) {}

    void Add(int orbit, int64_t colorSet, uint64_t amount) {
        const uint32_t key = static_cast<uint32_t>(orbit) * slots_ + static_cast<uint32_t>(colorSet);
        if (values_[key] == 0) held_.push_back(key);
        values_[key] += amount;
    }

    // release(orbit, colour-set index, amount) for every count held, then holds nothing.
    template <typename Release>
    void ReleaseTo(Release&& release) {
        for (uint32_t key : held_) {
            release(static_cast<int>(key / slots_), static_cast<int64_t>(key % slots_), values_[key]);
            values_[key] = 0;
        }
        held_.clear();
    }

private:
    const uint32_t slots_;
    std::vector<uint64_t> values_;
    std::vector<uint32_t> held_;  // keys whose value is not 0
};
