// docs/formulas.md, section 7.4 (and section 6 for orbits 66, 67, 70, 71):
// the four- and five-cliques on each triangle of the triangle pass, from
// the list of its common neighbours. Inlined into that pass's triangle loop.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engines/formulas/Binomials.h"
#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/fivenode/Passes.h"
#include "engines/formulas/fivenode/TrianglePivot.h"

namespace five_node {

inline bool Joined(const SortedAdjacency& graph, int32_t u, int32_t w) {
    const auto ofU = graph.Neighbors(u);
    return std::binary_search(ofU.begin(), ofU.end(), w);
}

}  // namespace five_node

// Every triangle with the list of its common neighbours: four-cliques as a
// triangle plus one of them (each found once from the added node's side),
// five-cliques as a triangle plus two joined ones above all three, and the
// near-cliques (orbits 70, 71) from the list's size. The common neighbours
// are those of z's local list whose places y's list has marked (placeMark:
// slot at y + 1), less y itself; z's list gives each one's slot at z and
// its place the slot at x, so every triangle count read is one load.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::AddCliquesOn(Scratch& scratch, const Pivot& pivot, uint32_t placeY, uint32_t placeZ,
                                            int64_t yz, std::span<const std::pair<uint32_t, uint32_t>> listOfZ) {
    using namespace five_node;
    const SortedAdjacency& graph = graph_;
    auto d = [&](int32_t v) { return static_cast<Int>(graph.Degree(v)); };
    std::vector<int32_t>& common = scratch.common;  // places in the pivot's list
    const int32_t x = pivot.x;
    const int64_t xy = pivot.base + placeY, xz = pivot.base + placeZ;
    common.clear();
    Int k = 0;
    for (const auto& [place, slotAtZ] : listOfZ) {
        const int64_t marked = scratch.placeMark[place];
        if (marked == 0 || place == placeY || place == placeZ) continue;
        ++k;
        common.push_back(static_cast<int32_t>(place));
        AddAt<kTallied>(pivot, place, kCliqueJoined, Int{t_[pivot.base + place]} + t_[marked - 1] + t_[slotAtZ] - 6);
    }
    if (k == 0) return;
    AddCliquesOnEdge<kTallied>(pivot, placeY, k);
    AddCliquesOnEdge<kTallied>(pivot, placeZ, k);
    Add(k4e_[yz], k), Add(k4e_[reverse_[yz]], k);
    for (size_t place : {pivot.Self(), size_t{placeY}, size_t{placeZ}}) AddAt<kTallied>(pivot, place, kNearCliqueOn, PairsOf<Int>(k));
    const Int sideTriangles = Int{t_[xy]} + t_[xz] + t_[yz] - 6;
    const Int degrees = d(x) + d(pivot.list[placeY]) + d(pivot.list[placeZ]);
    for (int32_t place : common) {
        const auto at = static_cast<size_t>(place);
        AddAt<kTallied>(pivot, at, kCliques, 1);
        AddAt<kTallied>(pivot, at, kCliqueDegrees, degrees);
        AddAt<kTallied>(pivot, at, kNearCliqueOff, k - 1);
        AddAt<kTallied>(pivot, at, kCliqueSide, sideTriangles);
    }
    // Five-cliques once: from the triangle of their three lowest nodes.
    for (size_t i = 0; i < common.size() && !sharedElsewhere_; ++i) {
        const int32_t u = pivot.list[static_cast<size_t>(common[i])];
        if (u < x) continue;
        for (size_t j = i + 1; j < common.size(); ++j) {
            const int32_t w = pivot.list[static_cast<size_t>(common[j])];
            if (w < x || !Joined(graph, u, w)) continue;
            for (size_t place : {pivot.Self(), size_t{placeY}, size_t{placeZ}, static_cast<size_t>(common[i]),
                                 static_cast<size_t>(common[j])}) {
                AddAt<kTallied>(pivot, place, kFiveCliques, 1);
            }
        }
    }
}
