// docs/formulas.md, section 4 (threads): the rows in which a pivot of the
// triangle pass and of the two-step groups gathers its shares for the
// nodes of its list, added to their shared sums once after the pivot.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "engines/formulas/fivenode/Sums.h"

namespace five_node {

// The place of each hot sum in a list of them, -1 for those not in it.
template <size_t kSize>
constexpr std::array<int, kHotSumCount> PlacesIn(const HotSum (&sums)[kSize]) {
    std::array<int, kHotSumCount> index{};
    index.fill(-1);
    for (size_t i = 0; i < kSize; ++i) index[sums[i]] = static_cast<int>(i);
    return index;
}

// The triangle pass adds what a pivot's triangles give its neighbours (and
// itself) to a tally of the worker's, a row per place in the pivot's list,
// and adds each row to the shared sums once, after the pivot: the nodes of a
// dense core lie in the lists of many pivots at once, and an atomic add per
// triangle on their sums had the workers queue for the same cache lines
// (and with one worker, the rows lie together where the sums are scattered).
// A row holds the hot sums below, then the four-cliques on the pivot's
// edge at that place (one value, the same at both of its ends).
inline constexpr HotSum kTalliedSums[] = {
    kTrianglePairDeg, kDiamondSideDeg, kDiamondSide, kFanHub,       kFanPath,      kHouseRoof,  kBookPage,
    kNearCliqueOn,    kCliqueJoined,   kCliques,     kCliqueDegrees, kNearCliqueOff, kCliqueSide, kFiveCliques,
};
enum TalliedSlot : int {
    kEdgeCliques = static_cast<int>(std::size(kTalliedSums)),
    kTallyWidth
};
inline constexpr auto kTallyIndex = PlacesIn(kTalliedSums);

// The two-step groups' shares, gathered per pivot the same way: what its
// upper neighbours (every group's members) take, at their place in the
// pivot's upper list, beside the four-cycles through their edge to it; and
// what the pivot takes itself.
inline constexpr HotSum kWedgeMemberSums[] = {
    kCycles, kCycleOppositeDeg, kHouseBase, kThetaSide, kBridgedChord, kBridgedEnd, kWheelHub, kWheelRim,
};
inline constexpr int kWedgeEdgeCycles = static_cast<int>(std::size(kWedgeMemberSums));
inline constexpr HotSum kWedgePivotSums[] = {
    kCycles, kCycleOppositeDeg, kHouseBase, kThetaPair, kBridgedSide, kWheelRim, kWheelHub,
};
inline constexpr auto kWedgeMemberIndex = PlacesIn(kWedgeMemberSums);
inline constexpr auto kWedgePivotIndex = PlacesIn(kWedgePivotSums);

}  // namespace five_node
