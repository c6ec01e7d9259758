// docs/formulas.md, section 7.2: what the five-cycle pass leaves in, the
// closings d = a through a common neighbour, taken away per triangle of the
// triangle pass (inlined into its triangle loop); CommonClosings.cpp ends
// the per-edge way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/fivenode/Passes.h"
#include "engines/formulas/fivenode/TrianglePivot.h"

// What CountFiveCycles leaves in: for every pivot x and path x-a-b, the
// common neighbours c of a and b above x (closing d = a). Summed over all
// x, a triangle {a, b, c} with lowest node m is met once for every
// neighbour w of one of its nodes A below m: A loses 2, each other triangle
// node loses 1 and w loses 1 (half of the 2 it was given).
template <typename Int>
void BasicFiveNodeCounts<Int>::TakeAwayCommonClosings(Scratch& scratch, int32_t x, int32_t y, int32_t z) {
    auto takeAway = [&](int32_t v, Int amount) { AddFiveCycles(scratch, v, Int{0} - amount); };
    const int32_t lowest = z;  // z < y < x
    const int32_t nodes[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        const auto ofA = graph_.Neighbors(nodes[i]);
        const auto lowerEnd = std::lower_bound(ofA.begin(), ofA.end(), lowest);
        const auto below = ofA.first(static_cast<size_t>(lowerEnd - ofA.begin()));
        const Int ways = below.size();
        if (ways == 0) continue;
        takeAway(nodes[i], 2 * ways);
        takeAway(nodes[(i + 1) % 3], ways);
        takeAway(nodes[(i + 2) % 3], ways);
        for (int32_t w : below) takeAway(w, 1);
    }
}

// The same where triangles are many beside the edges: the neighbours of A
// below m are those before m in A's list, as many as m's place there, so
// each triangle node's losses come from three places (m's place in the
// pivot's list, its slot at the middle node, and the neighbours of m below
// m, which TakeAwayAtLowestNodes adds), and each w's loss is counted per
// edge: each triangle marks m's slot in the lists of its two other nodes
// (closings_: the triangle pass writes each slot's marks, the common
// neighbours above m, once, from the slot's node as a pivot), and w loses,
// for every neighbour A, the marks after w in A's list, and the triangles
// whose lowest node is A when w lies below A.
template <typename Int>
void BasicFiveNodeCounts<Int>::MarkCommonClosings(Scratch& scratch, const Pivot& pivot, uint32_t placeY,
                                                   uint32_t placeZ, int64_t yz) {
    const int32_t y = pivot.list[placeY], z = pivot.list[placeZ];
    const Int atX = placeZ, atY = static_cast<Int>(yz - graph_.First(y));
    AddFiveCycles(scratch, pivot.x, Int{0} - (2 * atX + atY));
    AddFiveCycles(scratch, y, Int{0} - (2 * atY + atX));
    AddFiveCycles(scratch, z, Int{0} - (atX + atY));
}
