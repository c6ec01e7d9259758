// docs/formulas.md, section 4: the triangle pass (CountTriangleSums): every
// triangle from its highest node with the local adjacency of that node,
// its sums over nodes and edges (AddTriangleSums), the cliques on it
// (Cliques.h, section 7.4) and the five-cycles' closings through it
// (CommonClosings.h, section 7.2).
#include <algorithm>
#include <utility>
#include <vector>

#include "engines/formulas/Binomials.h"
#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/fivenode/Cliques.h"
#include "engines/formulas/fivenode/CommonClosings.h"
#include "engines/formulas/fivenode/Passes.h"
#include "engines/formulas/fivenode/TrianglePivot.h"

using namespace five_node;

// Adds the pivot's tally to the shared sums and leaves it zero. Most rows
// of a sparse part stay zero, and are only read.
template <typename Int>
void BasicFiveNodeCounts<Int>::AddTallyToShared(const Pivot& pivot) {
    auto take = [&](auto& target, Int& tallied) {
        if (tallied != 0) Add(target, std::exchange(tallied, 0));
    };
    for (size_t place = 0; place <= pivot.Self(); ++place) {
        Int* row = pivot.tally + place * kTallyWidth;
        if (std::all_of(row, row + kTallyWidth, [](Int value) { return value == 0; })) continue;
        const auto sums = Sums(pivot.Node(place));
        for (size_t i = 0; i < std::size(kTalliedSums); ++i) take(sums[kTalliedSums[i]], row[i]);
        if (place == pivot.Self()) break;
        const int64_t slot = pivot.base + static_cast<int64_t>(place);
        const Int cliques = std::exchange(row[kEdgeCliques], 0);
        if (cliques != 0) Add(k4e_[slot], cliques), Add(k4e_[reverse_[slot]], cliques);
    }
}

// Sums over every triangle of values of its nodes and edges, and the
// per-edge sums over common neighbours (tdeg, fanSide) that later passes
// read; in the same walk over the triangles, the cliques on each and the
// five-cycle closings through a common neighbour.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountTriangleSums() {
    ForEachNode(16, [&](Scratch& scratch, int32_t x) {
        const auto ofX = graph_.Neighbors(x);
        const int64_t baseX = graph_.First(x);
        const size_t lowerCount =
            static_cast<size_t>(std::lower_bound(ofX.begin(), ofX.end(), x) - ofX.begin());
        // No triangle on any edge to a lower neighbour: nothing to sum or walk.
        if (std::all_of(t_.data.get() + baseX, t_.data.get() + baseX + static_cast<int64_t>(lowerCount),
                        [](uint32_t t) { return t == 0; })) {
            return;
        }
        BuildLocalLists(scratch, x, lowerCount);
        SumOverCommonNeighbours(scratch, x, lowerCount);
        if (lowerCount < 2) return;
        if (scratch.placeMark.size() < ofX.size()) scratch.placeMark.resize(ofX.size(), 0);
        Pivot pivot{x, {ofX.data(), ofX.size()}, baseX, nullptr};
        if (ofX.size() <= mostTalliedPlaces_) {
            const size_t rows = (ofX.size() + 1) * kTallyWidth;
            if (scratch.tally.size() < rows) scratch.tally.resize(rows, Int{0});
            pivot.tally = scratch.tally.data();
        }
        if (pivot.tally != nullptr) {
            SumTrianglesAt<true>(scratch, pivot, lowerCount);
            AddTallyToShared(pivot);
        } else {
            SumTrianglesAt<false>(scratch, pivot, lowerCount);
        }
    });
    // Each four-clique on an edge was met from both of its triangles there.
    ForEachNode(256, [&](Scratch&, int32_t v) {
        for (int64_t slot = graph_.First(v); slot < graph_.First(v) + graph_.Degree(v); ++slot) k4e_[slot] /= 2;
    });
}

// The pivot x's local adjacency (Scratch::localLists) for its first
// lowerCount neighbours: a short list is scanned against the marked places
// of x's list, a long one searched.
template <typename Int>
void BasicFiveNodeCounts<Int>::BuildLocalLists(Scratch& scratch, int32_t x, size_t lowerCount) const {
    const auto ofX = graph_.Neighbors(x);
    const int64_t baseX = graph_.First(x);
    std::vector<uint32_t>& placeOf = scratch.mark;
    for (size_t j = 0; j < ofX.size(); ++j) placeOf[ofX[j]] = static_cast<uint32_t>(j) + 1;
    scratch.localLists.clear();
    scratch.localStart.resize(lowerCount + 1);
    for (size_t k = 0; k < lowerCount; ++k) {
        scratch.localStart[k] = static_cast<int64_t>(scratch.localLists.size());
        const int32_t y = ofX[k];
        if (t_[baseX + static_cast<int64_t>(k)] == 0) continue;
        const auto ofY = graph_.Neighbors(y);
        const int64_t baseY = graph_.First(y);
        if (ofY.size() <= 8 * ofX.size()) {
            for (size_t i = 0; i < ofY.size(); ++i) {
                const uint32_t place = placeOf[ofY[i]];
                if (place != 0) scratch.localLists.emplace_back(place - 1, static_cast<uint32_t>(baseY) + i);
            }
        } else {
            for (size_t j = 0; j < ofX.size(); ++j) {
                const auto at = std::lower_bound(ofY.begin(), ofY.end(), ofX[j]);
                if (at != ofY.end() && *at == ofX[j]) {
                    scratch.localLists.emplace_back(static_cast<uint32_t>(j),
                                                    static_cast<uint32_t>(baseY + (at - ofY.begin())));
                }
            }
        }
    }
    scratch.localStart[lowerCount] = static_cast<int64_t>(scratch.localLists.size());
    for (int32_t w : ofX) placeOf[w] = 0;
}

// Every triangle z < y < x of the pivot x: y a lower neighbour (the first
// lowerCount of its list), z a common one below y.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::SumTrianglesAt(Scratch& scratch, const Pivot& pivot, size_t lowerCount) {
    for (size_t k = 1; k < lowerCount; ++k) {
        const auto listOfY = LocalList(scratch, k);
        if (listOfY.empty()) continue;
        for (const auto& [place, slot] : listOfY) scratch.placeMark[place] = slot + 1;
        for (const auto& [placeZ, slotYZ] : listOfY) {
            if (placeZ >= k) break;  // the places run in increasing order, z < y
            const auto placeY = static_cast<uint32_t>(k);
            AddTriangleSums<kTallied>(pivot, placeY, placeZ, slotYZ);
            AddCliquesOn<kTallied>(scratch, pivot, placeY, placeZ, slotYZ, LocalList(scratch, placeZ));
            if (closingsByEdge_) {
                MarkCommonClosings(scratch, pivot, placeY, placeZ, slotYZ);
            } else {
                TakeAwayCommonClosings(scratch, pivot.x, pivot.list[placeY], pivot.list[placeZ]);
            }
        }
        for (const auto& [place, slot] : listOfY) scratch.placeMark[place] = 0;
    }
}

// One triangle z < y < x of the pivot x, y and z at the given places of its
// list, yz the slot of edge yz at y.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::AddTriangleSums(const Pivot& pivot, uint32_t placeY, uint32_t placeZ, int64_t yz) {
    auto d = [&](int32_t v) { return static_cast<Int>(graph_.Degree(v)); };
    const size_t px = pivot.Self(), py = placeY, pz = placeZ;
    const int32_t x = pivot.x, y = pivot.list[py], z = pivot.list[pz];
    const int64_t xy = pivot.base + placeY, xz = pivot.base + placeZ;
    const Int dx = d(x), dy = d(y), dz = d(z);
    const Int txy = t_[xy], txz = t_[xz], tyz = t_[yz];
    auto add = [&](size_t place, HotSum sum, Int value) { AddAt<kTallied>(pivot, place, sum, value); };
    add(px, kTrianglePairDeg, dy * dz), add(py, kTrianglePairDeg, dx * dz), add(pz, kTrianglePairDeg, dx * dy);
    add(px, kDiamondSideDeg, tyz * (dy + dz));
    add(py, kDiamondSideDeg, txz * (dx + dz));
    add(pz, kDiamondSideDeg, txy * (dx + dy));
    add(px, kDiamondSide, 2 * tyz), add(py, kDiamondSide, 2 * txz), add(pz, kDiamondSide, 2 * txy);
    add(px, kFanHub, txy * txz), add(py, kFanHub, txy * tyz), add(pz, kFanHub, txz * tyz);
    add(px, kFanPath, tyz * (txy + txz));
    add(py, kFanPath, txz * (txy + tyz));
    add(pz, kFanPath, txy * (txz + tyz));
    add(px, kHouseRoof, c4e_[yz]), add(py, kHouseRoof, c4e_[xz]), add(pz, kHouseRoof, c4e_[xy]);
    add(px, kBookPage, PairsOf<Int>(tyz - 1)), add(py, kBookPage, PairsOf<Int>(txz - 1));
    add(pz, kBookPage, PairsOf<Int>(txy - 1));
}

// The per-edge sums over an edge's common neighbours w, for the edges from
// the pivot x to its lower neighbours y: tdeg (the degrees of the w) at both
// ends, fanSide (t(y, w) at x's end, t(x, w) at y's), and where the
// five-cycles' closings are marked per edge, the mark at x's end: the
// triangles on xy whose lowest node is y, the w above y (CommonClosings.h).
// The local list of y holds every common neighbour of x and y, above x as
// well, in the order of x's list, so these slots are the pivot's alone and
// are written once, with no add shared between workers.
template <typename Int>
void BasicFiveNodeCounts<Int>::SumOverCommonNeighbours(const Scratch& scratch, int32_t x, size_t lowerCount) {
    const auto ofX = graph_.Neighbors(x);
    const int64_t baseX = graph_.First(x);
    for (size_t k = 0; k < lowerCount; ++k) {
        const auto listOfY = LocalList(scratch, k);
        if (listOfY.empty()) continue;
        Int degrees = 0, atX = 0, atY = 0, belowY = 0;
        for (const auto& [place, slotAtY] : listOfY) {
            degrees += static_cast<Int>(graph_.Degree(ofX[place]));
            atX += t_[slotAtY];
            atY += t_[baseX + static_cast<int64_t>(place)];
            belowY += place < k;
        }
        const int64_t xy = baseX + static_cast<int64_t>(k), yx = reverse_[xy];
        tdeg_[xy] = static_cast<SlotValue>(degrees), tdeg_[yx] = static_cast<SlotValue>(degrees);
        fanSide_[xy] = static_cast<SlotValue>(atX), fanSide_[yx] = static_cast<SlotValue>(atY);
        if (closingsByEdge_) closings_[xy] = static_cast<SlotValue>(static_cast<Int>(listOfY.size()) - belowY);
    }
}

template void BasicFiveNodeCounts<uint64_t>::CountTriangleSums();
template void BasicFiveNodeCounts<WideCount>::CountTriangleSums();
