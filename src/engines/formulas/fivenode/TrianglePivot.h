// docs/formulas.md, section 4 (threads): a pivot of the triangle pass, and
// its adds to the sums and per-slot values of the nodes of its list, in its
// worker's tally (Tallies.h) or straight to the shared values.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/fivenode/Passes.h"

// The triangle pass's pivot x: its list, its first slot, and its worker's
// tally (rows by place in the list, x's own after them), or none: then the
// sums go straight to the shared values.
template <typename Int>
struct BasicFiveNodeCounts<Int>::Pivot {
    int32_t x;
    std::span<const int32_t> list;
    int64_t base;
    Int* tally;
    size_t Self() const { return list.size(); }
    int32_t Node(size_t place) const { return place == list.size() ? x : list[place]; }
};

// Adds to hot sum `sum` of the node at `place` of the pivot's list (Self():
// the pivot), in its tally row or (not kTallied) straight.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::AddAt(const Pivot& pivot, size_t place, int sum, Int value) {
    using namespace five_node;
    if constexpr (kTallied) {
        pivot.tally[place * kTallyWidth + static_cast<size_t>(kTallyIndex[sum])] += value;
    } else {
        Add(Sums(pivot.Node(place))[static_cast<HotSum>(sum)], value);
    }
}

// Adds four-cliques to both ends of the pivot's edge at `place`.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::AddCliquesOnEdge(const Pivot& pivot, size_t place, Int cliques) {
    using namespace five_node;
    if constexpr (kTallied) {
        pivot.tally[place * kTallyWidth + kEdgeCliques] += cliques;
    } else {
        const int64_t slot = pivot.base + static_cast<int64_t>(place);
        Add(k4e_[slot], cliques), Add(k4e_[reverse_[slot]], cliques);
    }
}

template <typename Int>
std::span<const std::pair<uint32_t, uint32_t>> BasicFiveNodeCounts<Int>::LocalList(const Scratch& scratch, size_t k) {
    const int64_t from = scratch.localStart[k], to = scratch.localStart[k + 1];
    return {scratch.localLists.data() + from, static_cast<size_t>(to - from)};
}
