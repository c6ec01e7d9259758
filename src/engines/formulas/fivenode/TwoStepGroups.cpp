// docs/formulas.md, section 7.1: the two-step paths above each node grouped
// by far end, and the four-cycles, K2,3s, bridged diamonds and wheels read
// off the groups.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engines/formulas/Binomials.h"
#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/fivenode/Passes.h"
#include "graph/FetchAhead.h"

using namespace five_node;

// One pivot x of the two-step pass: its upper neighbours (near, x's list
// above x from slot firstNearSlot on), the worker's scratch, where the
// groups and the members' shares lie, and the pivot's own shares.
template <typename Int>
struct BasicFiveNodeCounts<Int>::WedgePivot {
    using Middle = typename Scratch::Middle;
    Scratch& scratch;
    int32_t x;
    std::span<const int32_t> near;
    int64_t firstNearSlot;
    std::array<Int, std::size(kWedgePivotSums)> atX{};

    // The group L(x, w): its middles and their nodes, count[w] of each.
    std::pair<const Middle*, std::span<const int32_t>> GroupOf(int32_t w) const {
        const int64_t k = scratch.count[w];
        const int64_t first = scratch.start[w] - k;
        return {scratch.middles.data() + first,
                std::span<const int32_t>(scratch.members.data() + first, static_cast<size_t>(k))};
    }
    // The shares of the member m, at its place in the pivot's upper list.
    typename Scratch::WedgeShares& SharesOf(const Middle& m) const {
        return scratch.wedgeShares[static_cast<size_t>(m.slotFromB - firstNearSlot)];
    }
    void ToMember(const Middle& m, HotSum sum, Int value) const { SharesOf(m)[kWedgeMemberIndex[sum]] += value; }
    void ToPivot(HotSum sum, Int value) { atX[kWedgePivotIndex[sum]] += value; }
};

// Every four-cycle, K2,3 and bridged diamond (orbits 62-64) whose lowest
// node x is joined to two of the others, and every wheel with x on the rim
// or at the hub, found once from x: the two-step paths x-u-w with u and w
// above x, grouped by far end w, give the middles L(x, w), common
// neighbours of x and w above x; each structure is read off one group (its
// size, the edges among its members) and every node takes its share by its
// place in the structure. The groups of x's own upper neighbours are their
// neighbour lists within the neighbourhood of x, where the four-cycles are
// the wheels with hub x. The structures whose lowest node meets only one
// other, across a pair of its upper neighbours, come from CountFiveCycles.
// Cost: every path x-u-w with u, w above x (the degree order keeps it near
// m times the arboricity), plus the member pairs of groups of three or more.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountTopWedgeGroups() {
    ForEachNode(4, [&](Scratch& scratch, int32_t x) {
        const auto ofX = graph_.Neighbors(x);
        const size_t firstNear = FirstAbove(ofX, x);
        WedgePivot pivot{scratch, x, ofX.subspan(firstNear), graph_.First(x) + static_cast<int64_t>(firstNear)};
        GroupTwoStepPaths(pivot);
        for (int32_t w : scratch.touched) {
            const uint32_t k = scratch.count[w];
            if (k < 2) continue;
            AddFourCycleShares(pivot, w);
            if (k >= 3 && !sharedElsewhere_) AddInnerEdgeShares(pivot, w);
        }
        if (!sharedElsewhere_) CountWheelsWithHub(pivot);
        AddWedgeShares(pivot);
    });
}

// Groups the two-step paths x-u-w above the pivot x by far end w: count[w]
// paths, each w in touched once. The groups of two or more, and those of
// x's own upper neighbours (kept even with one member: the wheels with hub
// x read them), are laid out one after another in middles and members.
template <typename Int>
void BasicFiveNodeCounts<Int>::GroupTwoStepPaths(WedgePivot& pivot) const {
    Scratch& scratch = pivot.scratch;
    std::vector<uint32_t>& count = scratch.count;
    const auto near = pivot.near;
    for (size_t k = 0; k < near.size(); ++k) scratch.nearPlace[near[k]] = static_cast<uint32_t>(k) + 1;
    // Where each near node's list goes above x, found once.
    if (scratch.nearUpper.size() < near.size()) scratch.nearUpper.resize(near.size());
    for (size_t k = 0; k < near.size(); ++k) {
        FetchListsAhead(graph_, near, k);
        const auto ofU = graph_.Neighbors(near[k]);
        const auto ends = ofU.subspan(FirstAbove(ofU, pivot.x));
        scratch.nearUpper[k] = static_cast<uint32_t>(ends.size());
        for (int32_t w : ends) {
            if (count[w]++ == 0) scratch.touched.push_back(w);
        }
    }
    auto kept = [&](int32_t w) { return count[w] >= 2 || scratch.nearPlace[w] != 0; };
    int64_t total = 0;
    for (int32_t w : scratch.touched) {
        if (kept(w)) scratch.start[w] = static_cast<uint32_t>(total), total += count[w];
    }
    scratch.middles.resize(total);
    scratch.members.resize(total);
    for (size_t k = 0; k < near.size(); ++k) {
        const int32_t u = near[k];
        const auto ofU = graph_.Neighbors(u);
        const size_t from = ofU.size() - scratch.nearUpper[k];
        const int64_t firstSlot = graph_.First(u) + static_cast<int64_t>(from);
        const auto ends = ofU.subspan(from);
        for (size_t j = 0; j < ends.size(); ++j) {
            if (!kept(ends[j])) continue;
            const int64_t at = scratch.start[ends[j]]++;
            scratch.middles[at] = {u, static_cast<uint32_t>(pivot.firstNearSlot + static_cast<int64_t>(k)),
                                   static_cast<uint32_t>(firstSlot + static_cast<int64_t>(j))};
            scratch.members[at] = u;
        }
    }
    using Shares = typename Scratch::WedgeShares;
    if (scratch.wedgeShares.size() < near.size()) scratch.wedgeShares.resize(near.size(), Shares{});
}

// The structures on two middles of the group L(x, w) of k >= 2: the C(k, 2)
// four-cycles x-m-w-m' with their opposite corners' degrees and house
// floors, and the C(k, 3) K2,3s with poles x and w; each middle's shares,
// and k - 1 four-cycles through each edge of the group.
template <typename Int>
void BasicFiveNodeCounts<Int>::AddFourCycleShares(WedgePivot& pivot, int32_t w) {
    auto d = [&](int32_t v) { return static_cast<Int>(graph_.Degree(v)); };
    const Int k = pivot.scratch.count[w];
    const typename WedgePivot::Middle* group = pivot.GroupOf(w).first;
    const auto sw = Sums(w);
    Int degrees = 0, roofsAtW = 0, roofsAtX = 0;
    for (Int i = 0; i < k; ++i) {
        degrees += d(group[i].node);
        roofsAtW += t_[group[i].slotToC];
        roofsAtX += t_[group[i].slotFromB];
    }
    const Int cycles = PairsOf<Int>(k);
    pivot.ToPivot(kCycles, cycles), Add(sw[kCycles], cycles);
    pivot.ToPivot(kCycleOppositeDeg, cycles * d(w)), Add(sw[kCycleOppositeDeg], cycles * d(pivot.x));
    pivot.ToPivot(kHouseBase, (k - 1) * roofsAtW), Add(sw[kHouseBase], (k - 1) * roofsAtX);
    pivot.ToPivot(kThetaPair, TriplesOf<Int>(k)), Add(sw[kThetaPair], TriplesOf<Int>(k));
    for (Int i = 0; i < k; ++i) {
        const typename WedgePivot::Middle& m = group[i];
        pivot.ToMember(m, kCycles, k - 1);
        pivot.ToMember(m, kCycleOppositeDeg, degrees - d(m.node));
        pivot.ToMember(m, kHouseBase, roofsAtW + roofsAtX - t_[m.slotToC] - t_[m.slotFromB]);
        pivot.ToMember(m, kThetaSide, PairsOf<Int>(k - 1));
        pivot.SharesOf(m)[kWedgeEdgeCycles] += k - 1;
        Add(c4e_[m.slotToC], k - 1), Add(c4e_[reverse_[m.slotToC]], k - 1);
    }
}

// The structures on a joined pair of middles of the group L(x, w) of
// k >= 3 (an inner edge) and a third middle: bridged diamonds with poles x
// and w, and wheels with x and w on the rim.
template <typename Int>
void BasicFiveNodeCounts<Int>::AddInnerEdgeShares(WedgePivot& pivot, int32_t w) {
    Scratch& scratch = pivot.scratch;
    const Int k = scratch.count[w];
    const auto [group, members] = pivot.GroupOf(w);
    const auto sw = Sums(w);
    // The members are upper neighbours of x; each one's joined members lie
    // in its own group (its neighbours among them).
    FindInnerEdges(
        scratch, members, pivot.near.size(),
        [&](int32_t u) { return scratch.count[u] != 0 ? pivot.GroupOf(u).second : std::span<const int32_t>(); },
        [&](int32_t u) { return scratch.nearPlace[u] - 1; });
    const std::vector<Int>& inner = scratch.innerDegree;
    const Int edges = scratch.innerEdges.size();
    scratch.rimExtra.assign(k, 0);
    for (const auto& [i, j] : scratch.innerEdges) {
        scratch.rimExtra[i] += inner[j] - 1;
        scratch.rimExtra[j] += inner[i] - 1;
    }
    Int wheels = 0;
    for (Int i = 0; i < k; ++i) {
        const Int asHub = PairsOf<Int>(inner[i]);
        wheels += asHub;
        pivot.ToMember(group[i], kBridgedChord, inner[i] * (k - 2));
        pivot.ToMember(group[i], kBridgedEnd, edges - inner[i]);
        pivot.ToMember(group[i], kWheelHub, asHub);
        pivot.ToMember(group[i], kWheelRim, scratch.rimExtra[i]);
    }
    pivot.ToPivot(kBridgedSide, (k - 2) * edges), Add(sw[kBridgedSide], (k - 2) * edges);
    pivot.ToPivot(kWheelRim, wheels), Add(sw[kWheelRim], wheels);
}

// Wheels with hub x: four-cycles among x's upper neighbours, each met once
// from every corner p (with its opposite corner r) through the groups of
// x's upper neighbours, their neighbours among them.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountWheelsWithHub(WedgePivot& pivot) const {
    Scratch& scratch = pivot.scratch;
    Int corners = 0;
    for (size_t place = 0; place < pivot.near.size(); ++place) {
        const int32_t p = pivot.near[place];
        if (scratch.count[p] < 2) continue;
        for (int32_t q : pivot.GroupOf(p).second) {
            for (int32_t r : pivot.GroupOf(q).second) {
                if (r != p && scratch.mark[r]++ == 0) scratch.localTouched.push_back(r);
            }
        }
        Int cycles = 0;
        for (int32_t r : scratch.localTouched) {
            cycles += PairsOf<Int>(static_cast<Int>(std::exchange(scratch.mark[r], 0)));
        }
        scratch.localTouched.clear();
        scratch.wedgeShares[place][kWedgeMemberIndex[kWheelRim]] += cycles;
        corners += cycles;
    }
    pivot.ToPivot(kWheelHub, corners / 4);
}

// Adds the members' and the pivot's shares to their sums, once per pivot,
// and leaves the scratch clean.
template <typename Int>
void BasicFiveNodeCounts<Int>::AddWedgeShares(WedgePivot& pivot) {
    using Shares = typename Scratch::WedgeShares;
    Scratch& scratch = pivot.scratch;
    for (size_t place = 0; place < pivot.near.size(); ++place) {
        Shares& shares = scratch.wedgeShares[place];
        if (std::all_of(shares.begin(), shares.end(), [](Int value) { return value == 0; })) continue;
        const auto su = Sums(pivot.near[place]);
        for (size_t i = 0; i < std::size(kWedgeMemberSums); ++i) Add(su[kWedgeMemberSums[i]], shares[i]);
        const int64_t slot = pivot.firstNearSlot + static_cast<int64_t>(place);
        Add(c4e_[slot], shares[kWedgeEdgeCycles]), Add(c4e_[reverse_[slot]], shares[kWedgeEdgeCycles]);
        shares = Shares{};
    }
    const auto sx = Sums(pivot.x);
    for (size_t i = 0; i < std::size(kWedgePivotSums); ++i) Add(sx[kWedgePivotSums[i]], pivot.atX[i]);

    for (int32_t w : scratch.touched) scratch.count[w] = 0;
    scratch.touched.clear();
    for (int32_t u : pivot.near) scratch.nearPlace[u] = 0;
}

template void BasicFiveNodeCounts<uint64_t>::CountTopWedgeGroups();
template void BasicFiveNodeCounts<WideCount>::CountTopWedgeGroups();
