// Derivations of every formula here: docs/formulas.md, sections 4-7 (table of orbits: section 8).
#include "engines/formulas/FiveNodeCounts.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "catalogue/CollisionTerms.h"
#include "counts/AtomicAdd.h"
#include "engines/formulas/Binomials.h"
#include "graph/FetchAhead.h"
#include "engines/formulas/InnerEdges.h"

namespace {

// Per-node sums kept between the passes; names say what is summed at node v.
// These are the ones that the enumerations add to, or that neighbours read.
enum HotSum : int {
    kTriangles,        // triangles at v
    kDegreeSum,        // s1: sum of the neighbours' degrees
    kWalks3,           // s2: sum over neighbours of s1
    kSquareSum,        // sum of the neighbours' squared degrees
    kTriangleSum,      // sum of the neighbours' triangles
    kEdgeTriDeg,       // X: sum over edges (v, u) of t(v, u) * d(u)
    kTrianglePairDeg,  // P: sum over triangles {v, x, y} of d(x) d(y)
    kEdgeTri2,         // sum over edges (v, u) of t(v, u)^2
    kDiamondSideDeg,   // R: sum over triangles {v, x, y} of t(x, y) (d(x) + d(y))
    kDiamondSide,      // Z: twice the sum over triangles {v, x, y} of t(x, y)
    kOppositeTdeg,     // sum over triangles {v, x, y} of tdeg(x, y)
    kCycles,           // four-cycles through v
    kCycleOppositeDeg, // sum over four-cycles through v of the opposite node's degree
    kCliques,          // four-cliques holding v
    kCliqueDegrees,    // sum over four-cliques Q holding v of the other nodes' degrees
    kHouseBase,        // sum over four-cycles (v, d, e, b), both directions, of t(d, e)
    kHouseRoof,        // sum over triangles {v, x, y} of c4e(x, y)
    kFanHub,           // sum over triangles {v, x, y} of t(v, x) t(v, y)
    kFanPath,          // sum over triangles {v, x, y} of t(x, y) (t(v, x) + t(v, y))
    kFanEnd,           // sum over triangles {v, x, y} of fanSide(x, y) + fanSide(y, x)
    kOppositeCliques,  // sum over triangles {v, x, y} of k4e(x, y)
    // Counts found whole, orbit by orbit.
    kBookPage,         // 54: sum over triangles {v, x, y} of C(t(x, y) - 1, 2)
    kThetaSide,        // 49: K2,3 node of degree two
    kThetaPair,        // 50: K2,3 node of degree three
    kBridgedEnd,       // 62
    kBridgedSide,      // 63
    kBridgedChord,     // 64
    kCliqueSide,       // 66
    kCliqueJoined,     // 67
    kWheelRim,         // 68
    kWheelHub,         // 69
    kNearCliqueOff,    // 70
    kNearCliqueOn,     // 71
    kFiveCliques,      // 72
    kFiveCycles,       // 34
    kHotSumCount
};
static_assert(kHotSumCount == FiveNodeCounts::kHotSums);

// The sums over v's edges of its neighbours' hot sums and of per-edge
// values, which only FillRows reads: made there, after every pass.
enum ColdSum : int {
    kWalks4,           // s3: sum over neighbours of s2
    kSquareSum2,       // sum over neighbours of kSquareSum
    kDegreeS1Sum,      // sum over neighbours u of d(u) * s1(u)
    kLeafTripleSum,    // sum over neighbours u of C(d(u) - 1, 3) (orbit 22)
    kTriangleSum2,     // sum over neighbours of kTriangleSum
    kTriangleDegSum,   // sum over neighbours u of t(u) * d(u)
    kEdgeTriDegSum,    // sum over neighbours of X
    kEdgeTriS1,        // sum over edges (v, u) of t(v, u) * s1(u)
    kEdgeTriSquare,    // sum over edges (v, u) of t(v, u) * d(u)^2
    kEdgeTriTri,       // sum over edges (v, u) of t(v, u) * t(u)
    kEdgeTri2Deg,      // sum over edges (v, u) of t(v, u)^2 * d(u)
    kEdgeTri2Sum,      // sum over neighbours of kEdgeTri2
    kDiamondSideSum,   // sum over neighbours of Z
    kEdgeTriTdeg,      // sum over edges (v, u) of t(v, u) * tdeg(v, u)
    kCycleSum,         // sum over neighbours of kCycles
    kEdgeCycleDeg,     // sum over edges (v, u) of c4e(v, u) * d(u)
    kCliqueSum,        // sum over neighbours of kCliques
    kSharedTrianglePairs,  // sum over edges of C(t, 2)
    kHouseSide,        // sum over edges (v, u) of t(v, u) * c4e(v, u)
    // Counts found whole, orbit by orbit.
    kBookSpine,        // 55: sum over edges of C(t, 3)
    kColdSumCount
};
static_assert(kColdSumCount == FiveNodeCounts::kColdSums);

// The triangle pass adds what a pivot's triangles give its neighbours (and
// itself) to a tally of the worker's, a row per place in the pivot's list,
// and adds each row to the shared sums once, after the pivot: the nodes of a
// dense core lie in the lists of many pivots at once, and an atomic add per
// triangle on their sums had the workers queue for the same cache lines
// (and with one worker, the rows lie together where the sums are scattered).
// A row holds the hot sums below, then the per-slot values of the pivot's
// edge at that place (at the pivot's end and at the other).
inline constexpr HotSum kTalliedSums[] = {
    kTrianglePairDeg, kDiamondSideDeg, kDiamondSide, kFanHub,       kFanPath,      kHouseRoof,  kBookPage,
    kNearCliqueOn,    kCliqueJoined,   kCliques,     kCliqueDegrees, kNearCliqueOff, kCliqueSide, kFiveCliques,
};
enum TalliedSlot : int {
    kTdegHere = static_cast<int>(std::size(kTalliedSums)),
    kTdegThere,
    kFanSideHere,
    kFanSideThere,
    kCliquesHere,
    kCliquesThere,
    kTallyWidth
};
// The place of each hot sum in a tally row, -1 for those not tallied.
inline constexpr auto kTallyIndex = [] {
    std::array<int, kHotSumCount> index{};
    index.fill(-1);
    for (size_t i = 0; i < std::size(kTalliedSums); ++i) index[kTalliedSums[i]] = static_cast<int>(i);
    return index;
}();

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
// The place of each hot sum in such a list, -1 for those not in it.
template <size_t kSize>
constexpr std::array<int, kHotSumCount> PlacesIn(const HotSum (&sums)[kSize]) {
    std::array<int, kHotSumCount> index{};
    index.fill(-1);
    for (size_t i = 0; i < kSize; ++i) index[sums[i]] = static_cast<int>(i);
    return index;
}
inline constexpr auto kWedgeMemberIndex = PlacesIn(kWedgeMemberSums);
inline constexpr auto kWedgePivotIndex = PlacesIn(kWedgePivotSums);

// A node's sums of one kind, so that a name of the other kind does not
// compile as an index.
template <typename Int, typename Name>
struct SumsOf {
    Int* at;
    Int& operator[](Name name) const { return at[name]; }
};

// The place of orbit o in a row.
constexpr int At(int orbit) { return orbit - kFirstFiveNodeOrbit; }

// A cheap count: maps of the catalogue's graphlet rooted at `root` that keep
// the pairs of `apart` apart (CollisionTerms.h).
struct CheapCount {
    int orbit;
    char root;
    std::string_view apart;
};

inline constexpr CheapCount kCheapCounts[] = {
    {15, 'a', ""}, {16, 'c', ""}, {17, 'e', ""}, {18, 'a', ""}, {19, 'b', ""}, {20, 'd', ""}, {21, 'e', ""},
    {24, 'a', ""}, {25, 'c', ""}, {26, 'd', ""}, {27, 'a', ""}, {28, 'b', ""}, {29, 'c', ""}, {30, 'e', ""},
    {31, 'a', ""}, {32, 'c', ""},
    {35, 'a', "be cd"}, {36, 'b', "be cd"}, {37, 'c', "be cd"}, {38, 'e', "be cd"},
    {39, 'a', ""}, {40, 'b', ""}, {41, 'd', ""}, {42, 'e', ""}, {43, 'a', ""},
    {45, 'a', ""}, {46, 'b', ""}, {47, 'c', ""}, {48, 'd', ""},
    {51, 'a', "ae bd"}, {52, 'c', "ae bd"}, {53, 'd', "ae bd"},
    {57, 'b', ""}, {59, 'a', ""}, {60, 'c', ""}, {61, 'e', ""},
};
constexpr int kCheapCountCount = static_cast<int>(std::size(kCheapCounts));

// One constant per cheap count, so that each derivation is its own
// compile-time evaluation.
template <int i>
inline constexpr CollisionTerms kTermsOf =
    DeriveCollisionTerms(kCheapCounts[i].orbit, kCheapCounts[i].root, kCheapCounts[i].apart);

template <size_t... i>
constexpr std::array<CollisionTerms, sizeof...(i)> GatherTerms(std::index_sequence<i...>) {
    return {kTermsOf<static_cast<int>(i)>...};
}

inline constexpr std::array<CollisionTerms, kCheapCountCount> kTerms =
    GatherTerms(std::make_index_sequence<kCheapCountCount>());

// Each cheap count holds its copies at most twice, so halving it is exact
// whenever twice the count fits.
static_assert(std::ranges::all_of(kTerms, [](const CollisionTerms& terms) { return terms.stabilizer <= 2; }));

// The non-zero lower terms of each cheap count, for the per-node loop.
struct LowerTerms {
    int count = 0;
    std::array<uint8_t, 15> orbit{};
    std::array<uint16_t, 15> weight{};
};

constexpr std::array<LowerTerms, kCheapCountCount> SparseTerms() {
    std::array<LowerTerms, kCheapCountCount> sparse{};
    for (int i = 0; i < kCheapCountCount; ++i) {
        for (int low = 0; low < 15; ++low) {
            if (kTerms[i].lower[low] == 0) continue;
            sparse[i].orbit[sparse[i].count] = static_cast<uint8_t>(low);
            sparse[i].weight[sparse[i].count] = kTerms[i].lower[low];
            ++sparse[i].count;
        }
    }
    return sparse;
}

inline constexpr std::array<LowerTerms, kCheapCountCount> kLowerTerms = SparseTerms();

}  // namespace


// Per-thread scratch indexed by node; every pass leaves it as it found it.
template <typename Int>
struct BasicFiveNodeCounts<Int>::Scratch {
    struct Middle {
        int32_t node;
        uint32_t slotFromB;  // slot (b, u)
        uint32_t slotToC;    // slot (u, c)
    };
    // Positions and counts here are 32 bits wide (see CountInto).
    std::vector<uint32_t> mark;      // zero between uses; also the wheels' corner counts
    std::vector<uint32_t> count;     // zero between uses
    std::vector<int32_t> touched;
    std::vector<uint32_t> start;
    std::vector<Middle> middles;
    GroupTags groups;  // per place in the list the members of a group come from
    std::vector<int32_t> common;
    std::vector<uint32_t> nearPlace; // zero between pivots; place + 1 of the pivot's upper neighbours in its list above it
    std::vector<int32_t> members;    // the nodes of middles, group by group
    std::vector<std::pair<uint32_t, uint32_t>> innerEdges;
    std::vector<Int> innerDegree;
    std::vector<Int> rimExtra;
    std::vector<int32_t> localTouched;
    std::vector<std::pair<int32_t, int32_t>> pairEnds;  // (far near node, middle) of paths x-a-b-c
    // The five-cycle pass's sums of each middle b, at its place in touched
    // (start[b]): R(b), and where its near upper neighbours lie in nearEnds,
    // read together in one record.
    struct MiddleSums {
        Int cycles;  // b's share of the pivot's five-cycles so far
        Int closingSum;
        uint32_t nearEnd;  // its count[b] near ends run up to here
    };
    std::vector<MiddleSums> middleSums;
    std::vector<int32_t> nearEnds;     // per middle b, its upper neighbours that are near
    std::vector<uint32_t> nearUpper;   // per place of the pivot's upper list: K of that neighbour
    std::vector<Int> closing;          // zero between pivots; per node: R of a middle while it is summed
    std::vector<uint64_t> middleBits;  // zero between pivots; the five-cycle pass's middles, one bit a node
    // The pivot's local adjacency (CountTriangleSums): for the k-th lower
    // neighbour y of the pivot x, localLists[localStart[k] ..] holds every
    // common neighbour of x and y as (its place in x's list, its slot at y).
    std::vector<std::pair<uint32_t, uint32_t>> localLists;
    std::vector<int64_t> localStart;
    std::vector<int64_t> placeMark;  // per place in the pivot's list: slot at y + 1 while y's list is marked
    // The triangle pass's tally (kTallyWidth values per place of the
    // pivot's list, then the pivot's own row); zero between pivots.
    std::vector<Int> tally;
    std::vector<int32_t> bucketed;   // the pairs of CountAcrossNearPairs, grouped by far end
    std::vector<Int> fiveCycles;     // zero between uses; see AddFiveCycles
    std::vector<uint32_t> farAt;     // zero between uses; CountAcrossNearPairs, per place of the pivot's upper list
    std::vector<uint32_t> edgeTally; // zero between uses; CountEdgeTriangles, per place of the pivot's list
    using EdgeTotals = std::array<Int, 3>;
    std::vector<EdgeTotals> edgeTotals;  // zero between uses; per place of the pivot's list, then the pivot's own
    using WedgeShares = std::array<Int, std::size(kWedgeMemberSums) + 1>;
    std::vector<WedgeShares> wedgeShares;  // zero between uses; per place of the pivot's upper list
    std::vector<std::pair<int64_t, int64_t>> memberRange;  // per place in a's list: its list within a's, or -1
    std::vector<int32_t> memberLists;
    PlaceBits placeBits;             // CountAcrossNearPairs' groups over a's upper list, where that pays
    std::vector<size_t> groupPlaces;
    uint64_t triangles = 0;          // found by this worker in CountEdgeTriangles
};

template <typename Int>
auto BasicFiveNodeCounts<Int>::Sums(int32_t v) const {
    return SumsOf<Int, HotSum>{hot_.base + int64_t{v} * hot_.stride};
}

// Adds to node v's five-cycle tally. With one worker it is a dense array of
// its own, which the five-cycle passes' adds, node after node, find in the
// cache where the rows of sums are not (collab_30k, one thread: 14 % of the
// count). With more, each worker keeps a dense tally of its own where all
// of them together stay below a tenth of 200 bytes per node and edge
// (collab_30k at 15 threads: 8 % of the count against locked adds to the
// rows), summed into the rows after the pass; elsewhere (long paths and
// other sparse networks, where they would be most of the memory) the adds
// go to the rows, locked. A dense array shared by all workers was slower
// still: they queued on its lines.
template <typename Int>
void BasicFiveNodeCounts<Int>::AddFiveCycles(Scratch& scratch, int32_t v, Int amount) {
    if (threads_ == 1) {
        fiveCycles_[v] += amount;
    } else if (tallyPerWorker_) {
        scratch.fiveCycles[v] += amount;
    } else {
        Add(Sums(v)[kFiveCycles], amount);
    }
}

template <typename Int>
std::span<const std::pair<uint32_t, uint32_t>> BasicFiveNodeCounts<Int>::LocalList(const Scratch& scratch, size_t k) {
    const int64_t from = scratch.localStart[k], to = scratch.localStart[k + 1];
    return {scratch.localLists.data() + from, static_cast<size_t>(to - from)};
}

template <typename Int>
BasicFiveNodeCounts<Int>::BasicFiveNodeCounts() = default;
template <typename Int>
BasicFiveNodeCounts<Int>::BasicFiveNodeCounts(size_t mostTalliedPlaces, ClosingsByEdge closings)
    : mostTalliedPlaces_(mostTalliedPlaces), closingsMode_(closings) {}
template <typename Int>
BasicFiveNodeCounts<Int>::~BasicFiveNodeCounts() = default;

template <typename Int>
void BasicFiveNodeCounts<Int>::Reserve(int32_t nodes, int64_t slots, bool hotLent) {
    const auto perSlot = static_cast<size_t>(slots);
    for (Buffer<SlotValue>* values : {&c4e_, &k4e_, &tdeg_, &fanSide_, &closings_}) values->Grow(perSlot);
    t_.Grow(perSlot);
    reverse_.Grow(perSlot);
    lowest_.Grow(static_cast<size_t>(nodes));
    if (!hotLent) ownHot_.Grow(static_cast<size_t>(nodes) * kHotSums);
    reservedNodes_ = static_cast<size_t>(nodes);
}

template <typename Int>
std::span<const FiveNodeRowOf<Int>> BasicFiveNodeCounts<Int>::Count(const SortedAdjacency& graph, std::span<const LowerOrbitRowOf<Int>> lower,
                                                  WorkerTeam& workers) {
    rows_.Grow(static_cast<size_t>(graph.Size()));  // every entry is written
    static_assert(sizeof(LowerOrbitRow) == 15 * sizeof(Int));  // the rows lie back to back
    const NodeRowsOf<const Int> lowerRows{lower.empty() ? nullptr : lower.front().data(), 15};
    CountInto(graph, lowerRows, workers, [&](int, int32_t v, const FiveNodeRow& row) { rows_[v] = row; });
    return {rows_.data.get(), static_cast<size_t>(graph.Size())};
}

template <typename Int>
void BasicFiveNodeCounts<Int>::CountInto(const SortedAdjacency& graph, NodeRowsOf<const Int> lower,
                                         WorkerTeam& workers, const RowSink& sink, NodeRowsOf<Int> hot,
                                         NodeRowsOf<Int> cold) {
    graph_ = graph;
    const int32_t n = graph.Size();
    // Scratch positions (a pivot's paths, their far ends) stay below the
    // part's neighbour slots and are kept in 32 bits; a part of 2^32 slots
    // or more would need hundreds of GB for its per-slot values alone.
    if (graph.Slots() > int64_t{std::numeric_limits<uint32_t>::max()}) throw std::bad_alloc();
    if constexpr (!std::is_same_v<SlotValue, Int>) {
        for (int32_t v = 0; v < n; ++v) {
            if (graph.Degree(v) > kLargestNarrowDegree) {
                throw std::invalid_argument("five-node counts in 64 bits need every degree at most 65535");
            }
        }
    }
    workers_ = &workers;
    threads_ = workers.Count();
    const int64_t tallies = int64_t{threads_} * n * static_cast<int64_t>(sizeof(Int));
    tallyPerWorker_ = threads_ > 1 && tallies <= 20 * (int64_t{n} + graph.Slots() / 2);
    // The scratch is left clean by every pass, so it only grows; new
    // entries start clean. Each worker prepares its own, and zeroes its
    // share of the per-node sums.
    scratch_.resize(std::max<size_t>(scratch_.size(), static_cast<size_t>(threads_)));
    workers.ForEach(threads_, [&](int, int64_t worker) {
        Scratch& s = scratch_[worker];
        const size_t size = static_cast<size_t>(n);
        if (tallyPerWorker_ && s.fiveCycles.size() < size) {
            s.fiveCycles.reserve(std::max(size, reservedNodes_));
            s.fiveCycles.resize(size, 0);
        }
        if (s.mark.size() >= size) return;
        for (auto* marks : {&s.mark, &s.count, &s.start, &s.nearPlace}) marks->reserve(std::max(size, reservedNodes_));
        s.closing.reserve(std::max(size, reservedNodes_));
        s.closing.resize(size, 0);
        s.middleBits.resize((std::max(size, reservedNodes_) + 63) / 64, 0);
        s.mark.resize(size, 0);
        s.count.resize(size, 0);
        s.start.resize(size, 0);
        s.nearPlace.resize(size, 0);
    }, 1);
    if (hot.base == nullptr) {
        ownHot_.Grow(static_cast<size_t>(n) * kHotSums);
        hot = {ownHot_.data.get(), kHotSums};
    }
    hot_ = hot;
    cold_ = cold;
    if (threads_ == 1) fiveCycles_.Grow(static_cast<size_t>(n));
    ForEachNode(1024, [&](Scratch&, int32_t v) {
        std::fill_n(Sums(v).at, kHotSums, Int{0});
        if (threads_ == 1) fiveCycles_[v] = 0;
    });
    PrepareSlots();
    CountEdgeTriangles();
    CountNeighbourSums();
    CountTopWedgeGroups();
    CountTriangleSums();
    CountTriangleSumsOfEdgeTotals();
    if (closingsByEdge_) TakeAwayAtLowestNodes();
    CountFiveCycles();
    FillRows(lower, sink);
}

// Calls body(scratch, v) for every node v, with the scratch of the worker
// that takes v; blocks grow to `block` nodes.
template <typename Int>
template <typename Body>
void BasicFiveNodeCounts<Int>::ForEachNode(int64_t block, Body body) {
    workers_->ForEach(graph_.Size(), [&](int worker, int64_t v) { body(scratch_[worker], static_cast<int32_t>(v)); },
                      block);
}

// An add to a value that other threads may add to at the same time.
template <typename Int>
template <typename T>
void BasicFiveNodeCounts<Int>::AddTo(T& target, T value) const {
    if (threads_ == 1) {
        target += value;
    } else if (value != 0) {
        AtomicAdd(target, value);
    }
}

// Sizes every per-slot value and has the workers zero it node by node, and
// finds each slot's reverse: with one worker in one sweep over the nodes in
// order (the place of v in the list of a later neighbour u is the number of
// u's neighbours before v, all met earlier in the sweep), with more by a
// search in the later neighbour's list.
template <typename Int>
void BasicFiveNodeCounts<Int>::PrepareSlots() {
    const size_t slots = static_cast<size_t>(graph_.Slots());
    for (Buffer<SlotValue>* values : {&c4e_, &k4e_, &tdeg_, &fanSide_, &closings_}) values->Grow(slots);
    t_.Grow(slots);
    reverse_.Grow(slots);
    lowest_.Grow(static_cast<size_t>(graph_.Size()));
    auto zeroSlots = [&](size_t first, size_t end) {
        for (Buffer<SlotValue>* values : {&c4e_, &k4e_, &tdeg_, &fanSide_}) {
            std::fill(values->data.get() + first, values->data.get() + end, SlotValue{0});
        }
        std::fill(t_.data.get() + first, t_.data.get() + end, 0u);
    };
    if (threads_ == 1) {
        zeroSlots(0, slots);
        std::vector<uint32_t>& before = scratch_[0].count;  // per node: its neighbours met so far
        for (int32_t v = 0; v < graph_.Size(); ++v) {
            const auto neighbors = graph_.Neighbors(v);
            const int64_t firstOfV = graph_.First(v);
            for (size_t k = std::upper_bound(neighbors.begin(), neighbors.end(), v) - neighbors.begin();
                 k < neighbors.size(); ++k) {
                const int32_t u = neighbors[k];
                const int64_t there = graph_.First(u) + before[u]++;
                reverse_[firstOfV + static_cast<int64_t>(k)] = static_cast<uint32_t>(there);
                reverse_[there] = static_cast<uint32_t>(firstOfV + static_cast<int64_t>(k));
            }
        }
        std::fill(before.begin(), before.begin() + graph_.Size(), 0u);
        return;
    }
    // Each edge is searched for once, from its lower end, which writes both
    // of its slots.
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const size_t first = static_cast<size_t>(graph_.First(v));
        zeroSlots(first, first + static_cast<size_t>(graph_.Degree(v)));
        const auto neighbors = graph_.Neighbors(v);
        for (size_t k = static_cast<size_t>(std::upper_bound(neighbors.begin(), neighbors.end(), v) - neighbors.begin());
             k < neighbors.size(); ++k) {
            const auto ofU = graph_.Neighbors(neighbors[k]);
            const int64_t there = graph_.First(neighbors[k]) + (std::lower_bound(ofU.begin(), ofU.end(), v) - ofU.begin());
            const int64_t here = graph_.First(v) + static_cast<int64_t>(k);
            reverse_[here] = static_cast<uint32_t>(there);
            reverse_[there] = static_cast<uint32_t>(here);
        }
    });
}

namespace {

// Calls visit(x, y, z, slotXY, slotXZ, slotYZ) for every triangle whose
// highest node is x, so z < y < x, each slot at the first-named end. `mark`
// is zero-filled scratch indexed by node and left zero.
template <typename Visit>
void ForEachTriangleAt(const SortedAdjacency& graph, int32_t x, std::vector<uint32_t>& mark, Visit visit) {
    const auto ofX = graph.Neighbors(x);
    const int64_t baseX = graph.First(x);
    for (size_t k = 0; k < ofX.size() && ofX[k] < x; ++k) mark[ofX[k]] = static_cast<uint32_t>(k) + 1;
    for (size_t k = 0; k < ofX.size() && ofX[k] < x; ++k) {
        const int32_t y = ofX[k];
        const auto ofY = graph.Neighbors(y);
        const int64_t baseY = graph.First(y);
        for (size_t j = 0; j < ofY.size() && ofY[j] < y; ++j) {
            const int32_t z = ofY[j];
            if (mark[z] == 0) continue;
            visit(x, y, z, baseX + static_cast<int64_t>(k), baseX + mark[z] - 1, baseY + static_cast<int64_t>(j));
        }
    }
    for (size_t k = 0; k < ofX.size() && ofX[k] < x; ++k) mark[ofX[k]] = 0;
}

bool Joined(const SortedAdjacency& graph, int32_t u, int32_t w) {
    const auto ofU = graph.Neighbors(u);
    return std::binary_search(ofU.begin(), ofU.end(), w);
}

}  // namespace

// Every triangle is met from its highest node x, and each of its three
// edges is counted at the slot in its higher end's list: the two at x in
// x's own tally (one add per slot and pivot, not per triangle: on dense
// cliques each worker's adds to shared slots were as slow as the triangle
// walk itself), the one opposite x where it lies. The slots towards higher
// neighbours then copy their reverse.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountEdgeTriangles() {
    for (int worker = 0; worker < threads_; ++worker) scratch_[worker].triangles = 0;
    ForEachNode(16, [&](Scratch& scratch, int32_t x) {
        const int64_t baseX = graph_.First(x);
        std::vector<uint32_t>& atX = scratch.edgeTally;
        if (atX.size() < static_cast<size_t>(graph_.Degree(x))) atX.resize(static_cast<size_t>(graph_.Degree(x)), 0);
        const uint64_t before = scratch.triangles;
        ForEachTriangleAt(graph_, x, scratch.mark, [&](int32_t, int32_t, int32_t, int64_t xy, int64_t xz, int64_t yz) {
            ++atX[static_cast<size_t>(xy - baseX)];
            ++atX[static_cast<size_t>(xz - baseX)];
            Add(t_[yz], 1u);
            ++scratch.triangles;
        });
        if (scratch.triangles == before) return;
        const auto ofX = graph_.Neighbors(x);
        for (size_t k = 0; k < ofX.size() && ofX[k] < x; ++k) {
            if (atX[k] != 0) Add(t_[baseX + static_cast<int64_t>(k)], std::exchange(atX[k], 0u));
        }
    });
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const auto ofV = graph_.Neighbors(v);
        const int64_t first = graph_.First(v);
        for (size_t k = static_cast<size_t>(std::upper_bound(ofV.begin(), ofV.end(), v) - ofV.begin()); k < ofV.size(); ++k) {
            t_[first + static_cast<int64_t>(k)] = t_[reverse_[first + static_cast<int64_t>(k)]];
        }
    });
    // The five-cycles' common closings are taken away per edge where the
    // triangles outnumber the list entries (three passes over the lists
    // then cost less than reading every triangle node's lower neighbours).
    uint64_t triangles = 0;
    for (int worker = 0; worker < threads_; ++worker) triangles += scratch_[worker].triangles;
    closingsByEdge_ = closingsMode_ == ClosingsByEdge::kAlways ||
                      (closingsMode_ == ClosingsByEdge::kWhenDense && triangles >= static_cast<uint64_t>(graph_.Slots()));
    if (!closingsByEdge_) return;
    ForEachNode(256, [&](Scratch&, int32_t v) {
        std::fill_n(closings_.data.get() + graph_.First(v), graph_.Degree(v), SlotValue{0});
    });
}

// Each round reads only what the round before wrote, so nodes are independent.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountNeighbourSums() {
    auto d = [&](int32_t v) { return static_cast<Int>(graph_.Degree(v)); };
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const auto s = Sums(v);
        const auto neighbors = graph_.Neighbors(v);
        Int onEdges = 0;
        for (size_t k = 0; k < neighbors.size(); ++k) {
            const int32_t u = neighbors[k];
            const Int t = t_[graph_.First(v) + static_cast<int64_t>(k)];
            s[kDegreeSum] += d(u);
            s[kSquareSum] += d(u) * d(u);
            s[kEdgeTriDeg] += t * d(u);
            s[kEdgeTri2] += t * t;
            onEdges += t;
        }
        s[kTriangles] = onEdges / 2;
    });
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const auto s = Sums(v);
        for (int32_t u : graph_.Neighbors(v)) {
            s[kWalks3] += Sums(u)[kDegreeSum];
            s[kTriangleSum] += Sums(u)[kTriangles];
        }
    });
}

// The cold sums of v, from its edges and its neighbours' hot sums once
// every pass has run.
template <typename Int>
std::array<Int, BasicFiveNodeCounts<Int>::kColdSums> BasicFiveNodeCounts<Int>::ColdSumsOf(int32_t v) const {
    std::array<Int, kColdSums> sums{};
    const SumsOf<Int, ColdSum> c{sums.data()};
    const auto neighbors = graph_.Neighbors(v);
    // Every neighbour's sums and degree are a miss: those of the next
    // node's first neighbours (nodes are mostly taken in order) and of this
    // node's neighbours a few places on are fetched ahead.
    constexpr size_t kAhead = 4;
    auto fetch = [&](int32_t u) {
        const Int* at = Sums(u).at;
        __builtin_prefetch(at);
        __builtin_prefetch(at + 8);  // the sums read here lie in the row's first 14 values
        __builtin_prefetch(graph_.offsets.data() + u);
    };
    if (v + 1 < graph_.Size()) {
        const auto next = graph_.Neighbors(v + 1);
        for (size_t k = 0; k < std::min(next.size(), kAhead); ++k) fetch(next[k]);
    }
    for (size_t k = 0; k < neighbors.size(); ++k) {
        if (k + kAhead < neighbors.size()) fetch(neighbors[k + kAhead]);
        const int64_t slot = graph_.First(v) + static_cast<int64_t>(k);
        const auto o = Sums(neighbors[k]);
        const Int du = static_cast<Int>(graph_.Degree(neighbors[k]));
        const Int t = t_[slot];
        c[kWalks4] += o[kWalks3];
        c[kSquareSum2] += o[kSquareSum];
        c[kDegreeS1Sum] += du * o[kDegreeSum];
        c[kLeafTripleSum] += TriplesOf<Int>(du - 1);  // du >= 1: u is v's neighbour
        c[kTriangleSum2] += o[kTriangleSum];
        c[kTriangleDegSum] += o[kTriangles] * du;
        c[kEdgeTriDegSum] += o[kEdgeTriDeg];
        c[kEdgeTriS1] += t * o[kDegreeSum];
        c[kEdgeTriSquare] += t * du * du;
        c[kEdgeTriTri] += t * o[kTriangles];
        c[kEdgeTri2Deg] += t * t * du;
        c[kEdgeTri2Sum] += o[kEdgeTri2];
        c[kDiamondSideSum] += o[kDiamondSide];
        c[kEdgeTriTdeg] += t * tdeg_[slot];
        c[kCycleSum] += o[kCycles];
        c[kEdgeCycleDeg] += Int{c4e_[slot]} * du;
        c[kCliqueSum] += o[kCliques];
        c[kSharedTrianglePairs] += PairsOf<Int>(t);
        c[kHouseSide] += t * c4e_[slot];
        c[kBookSpine] += TriplesOf<Int>(t);
    }
    return sums;
}

// The edges among the members of a small group (InnerEdges.h) and each
// member's number of them; the nodes of the lists have places below
// `places` (placeOf), where their tags are kept.
template <typename Int>
template <typename ListOf, typename PlaceOf>
void BasicFiveNodeCounts<Int>::FindInnerEdges(Scratch& scratch, std::span<const int32_t> members, size_t places,
                                              ListOf listOf, PlaceOf placeOf) const {
    if (scratch.groups.tag.size() < places) scratch.groups.tag.resize(places, 0);
    ::FindInnerEdges(scratch.groups, members, listOf, placeOf, scratch.innerEdges);
    scratch.innerDegree.assign(members.size(), 0);
    for (const auto& [i, j] : scratch.innerEdges) ++scratch.innerDegree[i], ++scratch.innerDegree[j];
}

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
    const SortedAdjacency& graph = graph_;
    auto d = [&](int32_t v) { return static_cast<Int>(graph.Degree(v)); };
    auto above = [&](int32_t u, int32_t x) {
        const auto ofU = graph.Neighbors(u);
        const size_t from = static_cast<size_t>(std::upper_bound(ofU.begin(), ofU.end(), x) - ofU.begin());
        return std::pair{ofU.subspan(from), graph.First(u) + static_cast<int64_t>(from)};
    };
    ForEachNode(4, [&](Scratch& scratch, int32_t x) {
        std::vector<uint32_t>& count = scratch.count;
        std::vector<int32_t>& touched = scratch.touched;
        const auto [near, firstNearSlot] = above(x, x);
        for (size_t k = 0; k < near.size(); ++k) scratch.nearPlace[near[k]] = static_cast<uint32_t>(k) + 1;
        // Where each near node's list goes above x, found once.
        if (scratch.nearUpper.size() < near.size()) scratch.nearUpper.resize(near.size());
        for (size_t k = 0; k < near.size(); ++k) {
            FetchListsAhead(graph_, near, k);
            const auto [ends, firstSlot] = above(near[k], x);
            scratch.nearUpper[k] = static_cast<uint32_t>(ends.size());
            for (int32_t w : ends) {
                if (count[w]++ == 0) touched.push_back(w);
            }
        }
        // The same for the k-th near node u.
        auto aboveNear = [&](int32_t u, size_t k) {
            const auto ofU = graph.Neighbors(u);
            const size_t from = ofU.size() - scratch.nearUpper[k];
            return std::pair{ofU.subspan(from), graph.First(u) + static_cast<int64_t>(from)};
        };
        auto kept = [&](int32_t w) { return count[w] >= 2 || scratch.nearPlace[w] != 0; };
        int64_t total = 0;
        for (int32_t w : touched) {
            if (kept(w)) scratch.start[w] = static_cast<uint32_t>(total), total += count[w];
        }
        scratch.middles.resize(total);
        scratch.members.resize(total);
        for (size_t k = 0; k < near.size(); ++k) {
            const int32_t u = near[k];
            const auto [ends, firstSlot] = aboveNear(u, k);
            for (size_t j = 0; j < ends.size(); ++j) {
                if (!kept(ends[j])) continue;
                const int64_t at = scratch.start[ends[j]]++;
                scratch.middles[at] = {u, static_cast<uint32_t>(firstNearSlot + static_cast<int64_t>(k)),
                                       static_cast<uint32_t>(firstSlot + static_cast<int64_t>(j))};
                scratch.members[at] = u;
            }
        }
        auto groupOf = [&](int32_t w) {
            const int64_t k = count[w];
            const int64_t first = scratch.start[w] - k;
            return std::pair{scratch.middles.data() + first,
                             std::span<const int32_t>(scratch.members.data() + first, static_cast<size_t>(k))};
        };

        // The members' and the pivot's shares, added to their sums after the pivot.
        using Shares = typename Scratch::WedgeShares;
        std::vector<Shares>& atPlace = scratch.wedgeShares;
        if (atPlace.size() < near.size()) atPlace.resize(near.size(), Shares{});
        std::array<Int, std::size(kWedgePivotSums)> atX{};
        const int64_t nearSlots = firstNearSlot;  // a name the lambdas can capture
        auto toMember = [&](const typename Scratch::Middle& m, HotSum sum, Int value) {
            atPlace[static_cast<size_t>(m.slotFromB - nearSlots)][kWedgeMemberIndex[sum]] += value;
        };
        auto toPivot = [&](HotSum sum, Int value) { atX[kWedgePivotIndex[sum]] += value; };
        for (int32_t w : touched) {
            const Int k = count[w];
            if (k < 2) continue;
            const auto [group, members] = groupOf(w);
            const auto sw = Sums(w);
            Int degrees = 0, roofsAtW = 0, roofsAtX = 0;
            for (Int i = 0; i < k; ++i) {
                degrees += d(group[i].node);
                roofsAtW += t_[group[i].slotToC];
                roofsAtX += t_[group[i].slotFromB];
            }
            const Int cycles = PairsOf<Int>(k);
            toPivot(kCycles, cycles), Add(sw[kCycles], cycles);
            toPivot(kCycleOppositeDeg, cycles * d(w)), Add(sw[kCycleOppositeDeg], cycles * d(x));
            toPivot(kHouseBase, (k - 1) * roofsAtW), Add(sw[kHouseBase], (k - 1) * roofsAtX);
            toPivot(kThetaPair, TriplesOf<Int>(k)), Add(sw[kThetaPair], TriplesOf<Int>(k));
            for (Int i = 0; i < k; ++i) {
                const typename Scratch::Middle& m = group[i];
                toMember(m, kCycles, k - 1);
                toMember(m, kCycleOppositeDeg, degrees - d(m.node));
                toMember(m, kHouseBase, roofsAtW + roofsAtX - t_[m.slotToC] - t_[m.slotFromB]);
                toMember(m, kThetaSide, PairsOf<Int>(k - 1));
                atPlace[static_cast<size_t>(m.slotFromB - firstNearSlot)][kWedgeEdgeCycles] += k - 1;
                Add(c4e_[m.slotToC], k - 1), Add(c4e_[reverse_[m.slotToC]], k - 1);
            }
            if (k < 3 || sharedElsewhere_) continue;

            // The members are upper neighbours of x; each one's joined
            // members lie in its own group (its neighbours among them).
            FindInnerEdges(
                scratch, members, near.size(),
                [&](int32_t u) { return count[u] != 0 ? groupOf(u).second : std::span<const int32_t>(); },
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
                toMember(group[i], kBridgedChord, inner[i] * (k - 2));
                toMember(group[i], kBridgedEnd, edges - inner[i]);
                toMember(group[i], kWheelHub, asHub);
                toMember(group[i], kWheelRim, scratch.rimExtra[i]);
            }
            toPivot(kBridgedSide, (k - 2) * edges), Add(sw[kBridgedSide], (k - 2) * edges);
            toPivot(kWheelRim, wheels), Add(sw[kWheelRim], wheels);
        }

        // Wheels with hub x: four-cycles among x's upper neighbours, each
        // met once from every corner p (with its opposite corner r).
        Int corners = 0;
        for (size_t place = 0; place < near.size(); ++place) {
            const int32_t p = near[place];
            if (count[p] < 2 || sharedElsewhere_) continue;
            for (int32_t q : groupOf(p).second) {
                for (int32_t r : groupOf(q).second) {
                    if (r != p && scratch.mark[r]++ == 0) scratch.localTouched.push_back(r);
                }
            }
            Int cycles = 0;
            for (int32_t r : scratch.localTouched) {
                cycles += PairsOf<Int>(static_cast<Int>(std::exchange(scratch.mark[r], 0)));
            }
            scratch.localTouched.clear();
            atPlace[place][kWedgeMemberIndex[kWheelRim]] += cycles;
            corners += cycles;
        }
        toPivot(kWheelHub, corners / 4);

        for (size_t place = 0; place < near.size(); ++place) {
            Shares& shares = atPlace[place];
            if (std::all_of(shares.begin(), shares.end(), [](Int value) { return value == 0; })) continue;
            const auto su = Sums(near[place]);
            for (size_t i = 0; i < std::size(kWedgeMemberSums); ++i) Add(su[kWedgeMemberSums[i]], shares[i]);
            const int64_t slot = firstNearSlot + static_cast<int64_t>(place);
            Add(c4e_[slot], shares[kWedgeEdgeCycles]), Add(c4e_[reverse_[slot]], shares[kWedgeEdgeCycles]);
            shares = Shares{};
        }
        const auto sx = Sums(x);
        for (size_t i = 0; i < std::size(kWedgePivotSums); ++i) Add(sx[kWedgePivotSums[i]], atX[i]);

        for (int32_t w : touched) count[w] = 0;
        touched.clear();
        for (int32_t u : near) scratch.nearPlace[u] = 0;
    });
}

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
    if constexpr (kTallied) {
        pivot.tally[place * kTallyWidth + static_cast<size_t>(kTallyIndex[sum])] += value;
    } else {
        Add(Sums(pivot.Node(place))[static_cast<HotSum>(sum)], value);
    }
}

// Adds to the per-slot value `value` (kTdegHere, kFanSideHere or
// kCliquesHere) of the pivot's edge at `place`: `here` at the pivot's end,
// `there` at the other.
template <typename Int>
template <bool kTallied>
void BasicFiveNodeCounts<Int>::AddToEdge(const Pivot& pivot, size_t place, int value, Int here, Int there) {
    if constexpr (kTallied) {
        Int* row = pivot.tally + place * kTallyWidth;
        row[value] += here, row[value + 1] += there;
    } else {
        Buffer<SlotValue>& values = value == kTdegHere ? tdeg_ : value == kFanSideHere ? fanSide_ : k4e_;
        const int64_t slot = pivot.base + static_cast<int64_t>(place);
        Add(values[slot], here), Add(values[reverse_[slot]], there);
    }
}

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
        take(tdeg_[slot], row[kTdegHere]), take(tdeg_[reverse_[slot]], row[kTdegThere]);
        take(fanSide_[slot], row[kFanSideHere]), take(fanSide_[reverse_[slot]], row[kFanSideThere]);
        take(k4e_[slot], row[kCliquesHere]), take(k4e_[reverse_[slot]], row[kCliquesThere]);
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
        if (lowerCount < 2) return;
        // The local lists of the lower neighbours: a short list is scanned
        // against the marked places of x's list, a long one searched.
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
    AddToEdge<kTallied>(pivot, py, kTdegHere, dz, dz);
    AddToEdge<kTallied>(pivot, pz, kTdegHere, dy, dy);
    Add(tdeg_[yz], dx), Add(tdeg_[reverse_[yz]], dx);
    AddToEdge<kTallied>(pivot, py, kFanSideHere, tyz, txz);
    AddToEdge<kTallied>(pivot, pz, kFanSideHere, tyz, txy);
    Add(fanSide_[yz], txz), Add(fanSide_[reverse_[yz]], txy);
}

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
    AddToEdge<kTallied>(pivot, placeY, kCliquesHere, k, k);
    AddToEdge<kTallied>(pivot, placeZ, kCliquesHere, k, k);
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
// edge: the triangle marks m's slot in the lists of its two other nodes
// (closings_), and w loses, for every neighbour A, the marks after w in A's
// list, and the triangles whose lowest node is A when w lies below A.
template <typename Int>
void BasicFiveNodeCounts<Int>::MarkCommonClosings(Scratch& scratch, const Pivot& pivot, uint32_t placeY,
                                                   uint32_t placeZ, int64_t yz) {
    const int32_t y = pivot.list[placeY], z = pivot.list[placeZ];
    const Int atX = placeZ, atY = static_cast<Int>(yz - graph_.First(y));
    AddFiveCycles(scratch, pivot.x, Int{0} - (2 * atX + atY));
    AddFiveCycles(scratch, y, Int{0} - (2 * atY + atX));
    AddFiveCycles(scratch, z, Int{0} - (atX + atY));
    Add(closings_[pivot.base + placeZ], Int{1});  // later pivots mark the pivot's slots as a middle node's
    Add(closings_[yz], Int{1});
}

// The rest of MarkCommonClosings once every triangle is marked: per
// node v, with m(v) the triangles whose lowest node is v (half the marks on
// its upper neighbours' slots towards it) and b(v) its neighbours below it,
// v loses 2 b(v) m(v) as a triangle's lowest node and, as another node,
// b(m) for every mark on its slot towards a lower m; then each list's marks
// become the sums of the marks after each place, which every neighbour w
// reads through its reverse slot, with m(A) for a neighbour A above w.
template <typename Int>
void BasicFiveNodeCounts<Int>::TakeAwayAtLowestNodes() {
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const auto neighbors = graph_.Neighbors(v);
        const int64_t first = graph_.First(v);
        const auto below = static_cast<size_t>(std::lower_bound(neighbors.begin(), neighbors.end(), v) - neighbors.begin());
        Int marks = 0;
        for (size_t k = below; k < neighbors.size(); ++k) marks += closings_[reverse_[first + static_cast<int64_t>(k)]];
        lowest_[v] = {marks / 2, static_cast<uint32_t>(below)};
    });
    ForEachNode(256, [&](Scratch& scratch, int32_t v) {
        const auto neighbors = graph_.Neighbors(v);
        const int64_t first = graph_.First(v);
        Int lost = 2 * lowest_[v].below * lowest_[v].triangles;
        for (size_t k = 0; k < lowest_[v].below; ++k) {
            lost += Int{closings_[first + static_cast<int64_t>(k)]} * lowest_[neighbors[k]].below;
        }
        if (lost != 0) AddFiveCycles(scratch, v, Int{0} - lost);
    });
    ForEachNode(256, [&](Scratch&, int32_t v) {
        const int64_t first = graph_.First(v);
        Int after = 0;
        for (int64_t slot = first + graph_.Degree(v) - 1; slot >= first; --slot) {
            after += std::exchange(closings_[slot], static_cast<SlotValue>(after));
        }
    });
    ForEachNode(256, [&](Scratch& scratch, int32_t w) {
        const auto neighbors = graph_.Neighbors(w);
        const int64_t first = graph_.First(w);
        Int lost = 0;
        for (size_t k = 0; k < neighbors.size(); ++k) {
            lost += closings_[reverse_[first + static_cast<int64_t>(k)]];
            if (neighbors[k] > w) lost += lowest_[neighbors[k]].triangles;
        }
        if (lost != 0) AddFiveCycles(scratch, w, Int{0} - lost);
    });
}

// Each triangle node takes the values of the opposite edge. The pivot x's
// and its lower neighbours' shares are gathered per place in x's list and
// added to their sums once per pivot, not once per triangle.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountTriangleSumsOfEdgeTotals() {
    using Shares = typename Scratch::EdgeTotals;
    ForEachNode(16, [&](Scratch& scratch, int32_t x) {
        const auto ofX = graph_.Neighbors(x);
        const int64_t baseX = graph_.First(x);
        std::vector<Shares>& atPlace = scratch.edgeTotals;
        if (atPlace.size() <= ofX.size()) atPlace.resize(ofX.size() + 1, Shares{});
        Shares& atX = atPlace[ofX.size()];
        bool any = false;
        ForEachTriangleAt(graph_, x, scratch.mark, [&](int32_t, int32_t, int32_t, int64_t xy, int64_t xz, int64_t yz) {
            auto take = [&](Shares& shares, int64_t slot) {
                shares[0] += tdeg_[slot];
                shares[1] += Int{fanSide_[slot]} + fanSide_[reverse_[slot]];
                shares[2] += k4e_[slot];
            };
            take(atX, yz), take(atPlace[static_cast<size_t>(xy - baseX)], xz), take(atPlace[static_cast<size_t>(xz - baseX)], xy);
            any = true;
        });
        if (!any) return;
        auto give = [&](int32_t v, Shares& shares) {
            const auto s = Sums(v);
            Add(s[kOppositeTdeg], shares[0]), Add(s[kFanEnd], shares[1]), Add(s[kOppositeCliques], shares[2]);
            shares = Shares{};
        };
        for (size_t k = 0; k < ofX.size() && ofX[k] < x; ++k) give(ofX[k], atPlace[k]);
        give(x, atX);
    });
}

// The inner degrees of a near pair's group (into scratch.innerDegree) and
// its number of inner edges, from rows of bits over the places of a's list
// above x (placeInA: scratch.mark, place + 1 in a's list; the first above x
// at firstAbove).
template <typename Int>
Int BasicFiveNodeCounts<Int>::InnerDegreesByBits(Scratch& scratch, std::span<const int32_t> members, int32_t x,
                                                 size_t firstAbove) const {
    const std::vector<uint32_t>& placeInA = scratch.mark;
    auto bitOf = [&](int32_t v) { return static_cast<size_t>(placeInA[v] - 1) - firstAbove; };
    scratch.groupPlaces.clear();
    for (int32_t b : members) {
        scratch.groupPlaces.push_back(bitOf(b));
        scratch.placeBits.MakeRow(bitOf(b), [&](auto set) {
            const auto ofB = graph_.Neighbors(b);
            for (auto w = std::upper_bound(ofB.begin(), ofB.end(), x); w != ofB.end(); ++w) {
                if (placeInA[*w] != 0) set(bitOf(*w));
            }
        });
    }
    scratch.innerDegree.assign(members.size(), 0);
    Int ends = 0;
    scratch.placeBits.ForEachInnerWord(scratch.groupPlaces, [&](size_t i, size_t, uint64_t inner) {
        const auto degree = static_cast<Int>(std::popcount(inner));
        scratch.innerDegree[i] += degree;
        ends += degree;
    });
    return ends / 2;
}

// The K2,3s and bridged diamonds whose lowest node x meets just one node of
// the other side: x is joined to the pair (a, c) of its upper neighbours,
// whose common neighbours above x (the middles b of the paths x-a-b-c in
// pairEnds) hold the rest. A K2,3 takes two middles; a bridged diamond
// takes two joined middles (x its node 62) or a middle joined to x and any
// other (x at a chord end).
template <typename Int>
void BasicFiveNodeCounts<Int>::CountAcrossNearPairs(Scratch& scratch, int32_t x, int32_t a) {
    std::vector<std::pair<int32_t, int32_t>>& ends = scratch.pairEnds;
    if (ends.empty()) return;
    // Group the middles by far end c, in linear time: farAt at c's place
    // among x's upper neighbours counts c's middles, then holds where c's
    // group starts in `bucketed`.
    std::vector<uint32_t>& farAt = scratch.farAt;
    auto at = [&](int32_t c) -> uint32_t& { return farAt[scratch.nearPlace[c] - 1]; };
    std::vector<int32_t>& far = scratch.localTouched;
    for (const auto& [c, b] : ends) {
        if (at(c)++ == 0) far.push_back(c);
    }
    int64_t total = 0;
    for (int32_t c : far) {
        const int64_t k = at(c);
        at(c) = static_cast<uint32_t>(total);
        total += k;
    }
    scratch.bucketed.resize(static_cast<size_t>(total));
    for (const auto& [c, b] : ends) scratch.bucketed[static_cast<size_t>(at(c)++)] = b;
    // Every middle is a neighbour of a above x, and so is every middle
    // joined to it: each middle's neighbours within that set are listed
    // once, when a group first needs them, and shared by all its groups.
    const auto ofA = graph_.Neighbors(a);
    const size_t firstAbove = static_cast<size_t>(std::upper_bound(ofA.begin(), ofA.end(), x) - ofA.begin());
    std::vector<uint32_t>& placeInA = scratch.mark;  // place + 1 in a's list, for a's upper neighbours
    for (size_t i = firstAbove; i < ofA.size(); ++i) placeInA[ofA[i]] = static_cast<uint32_t>(i) + 1;
    scratch.memberRange.assign(ofA.size(), {-1, -1});
    scratch.memberLists.clear();
    const bool byBits = PlaceBits::Pays(ofA.size() - firstAbove, far.size());
    if (byBits) scratch.placeBits.Reset(ofA.size() - firstAbove);
    auto withinA = [&](int32_t b) {
        auto& [from, to] = scratch.memberRange[placeInA[b] - 1];
        if (from < 0) {
            from = static_cast<int64_t>(scratch.memberLists.size());
            const auto ofB = graph_.Neighbors(b);
            for (auto w = std::upper_bound(ofB.begin(), ofB.end(), x); w != ofB.end(); ++w) {
                if (placeInA[*w] != 0) scratch.memberLists.push_back(*w);
            }
            to = static_cast<int64_t>(scratch.memberLists.size());
        }
        return std::span<const int32_t>(scratch.memberLists.data() + from, static_cast<size_t>(to - from));
    };
    const auto sx = Sums(x);
    const auto sa = Sums(a);
    int64_t from = 0;
    for (int32_t c : far) {
        const int64_t to = at(c);
        at(c) = 0;
        const Int k = static_cast<Int>(to - from);
        const std::span<const int32_t> members(scratch.bucketed.data() + from, static_cast<size_t>(to - from));
        from = to;
        if (k < 2) continue;
        const auto sc = Sums(c);
        Int nearMiddles = 0;
        for (int32_t b : members) nearMiddles += scratch.nearPlace[b] != 0;
        const Int thetas = PairsOf<Int>(k);
        Add(sx[kThetaSide], thetas), Add(sa[kThetaPair], thetas), Add(sc[kThetaPair], thetas);
        const Int edges = byBits ? InnerDegreesByBits(scratch, members, x, firstAbove)
                                 : (FindInnerEdges(scratch, members, ofA.size(), withinA,
                                                   [&](int32_t b) { return placeInA[b] - 1; }),
                                    Int{scratch.innerEdges.size()});
        const Int chordAtX = nearMiddles * (k - 1);
        Add(sx[kBridgedEnd], edges), Add(sx[kBridgedChord], chordAtX);
        Add(sa[kBridgedSide], edges + chordAtX), Add(sc[kBridgedSide], edges + chordAtX);
        for (size_t i = 0; i < members.size(); ++i) {
            const auto sb = Sums(members[i]);
            const Int near = scratch.nearPlace[members[i]] != 0 ? 1 : 0;
            Add(sb[kThetaSide], k - 1);
            Add(sb[kBridgedChord], scratch.innerDegree[i] + near * (k - 1));
            Add(sb[kBridgedEnd], nearMiddles - near);
        }
    }
    for (size_t i = firstAbove; i < ofA.size(); ++i) placeInA[ofA[i]] = 0;
    far.clear();
    ends.clear();
}

// Five-cycles from their lowest node x: paths x-a-b with a, b above x give
// count[b]; a path x-a-b-c is closed by the count[c] second neighbours d of
// x through c, less d = a and d = b. Summed over c once per middle b (R(b):
// the counts of b's upper neighbours, K(b): how many are non-zero), each
// path x-a-b then closes R(b) - count[a] - bNear (K(b) - [count[a] > 0])
// times, less the t(a, b) common neighbours of a and b above x (d = a),
// which TakeAwayCommonClosings takes away for all x at once. Every
// cycle is met in both directions, so x takes half; a and b take each
// direction in which they stand second and third. The same walk lists the
// paths x-a-b-c that end at another upper neighbour c of x, for
// CountAcrossNearPairs.
template <typename Int>
void BasicFiveNodeCounts<Int>::CountFiveCycles() {
    const SortedAdjacency& graph = graph_;
    ForEachNode(4, [&](Scratch& scratch, int32_t x) {
        std::vector<uint32_t>& count = scratch.count;
        std::vector<int32_t>& touched = scratch.touched;
        uint64_t* middle = scratch.middleBits.data();  // count[b] > 0, one bit a node
        const auto ofX = graph.Neighbors(x);
        const auto above = ofX.subspan(static_cast<size_t>(std::upper_bound(ofX.begin(), ofX.end(), x) - ofX.begin()));
        if (scratch.farAt.size() < above.size()) scratch.farAt.resize(above.size(), 0);
        if (scratch.nearUpper.size() < above.size()) scratch.nearUpper.resize(above.size());
        // count[b]: the paths x-a-b; K(a) of each near a on the way.
        for (size_t k = 0; k < above.size(); ++k) {
            FetchListsAhead(graph_, above, k);
            const int32_t a = above[k];
            scratch.nearPlace[a] = static_cast<uint32_t>(k) + 1;
            uint32_t upper = 0;
            for (int32_t b : graph.Neighbors(a)) {
                upper += b > x ? 1 : 0;
                if (b > x && count[b]++ == 0) {
                    touched.push_back(b);
                    middle[static_cast<size_t>(b) >> 6] |= uint64_t{1} << (b & 63);
                }
            }
            scratch.nearUpper[k] = upper;
        }
        // The neighbours above x of the k-th near node: the last K of its list.
        auto upperOf = [&](size_t k) {
            const auto ofA = graph.Neighbors(above[k]);
            return ofA.last(scratch.nearUpper[k]);
        };
        // The near ends of a middle b (its upper neighbours that are near)
        // are the near a that reached it, count[b] of them: room for them
        // in nearEnds, middle by middle.
        scratch.middleSums.resize(touched.size());
        uint32_t nearEnds = 0;
        for (size_t i = 0; i < touched.size(); ++i) {
            scratch.start[touched[i]] = static_cast<uint32_t>(i);
            scratch.middleSums[i] = {0, 0, nearEnds};
            nearEnds += count[touched[i]];
        }
        // R(b) of every middle: only middles have paths, so each edge
        // between two middles is read once, from the lower of its two ends,
        // and adds to both; the rest of a middle's list is never read.
        // Where the middles are few among the nodes above x, most entries
        // are not middles: their bits, in a few cache lines, say so without
        // reading count[], a miss each in a large part.
        Int* closingSums = scratch.closing.data();
        auto sumOverMiddles = [&]<bool kByBits>() {
            for (size_t i = 0; i < touched.size(); ++i) {
                FetchListsAhead(graph_, touched, i);
                const int32_t b = touched[i];
                const Int pathsToB = count[b];
                const auto ofB = graph.Neighbors(b);
                const int32_t* first = ofB.data();
                Int sum = 0;
                for (const int32_t* c = first + ofB.size(); c != first && c[-1] > b;) {
                    const int32_t end = *--c;
                    if constexpr (kByBits) {
                        if (((middle[static_cast<size_t>(end) >> 6] >> (end & 63)) & 1) == 0) continue;
                    }
                    const uint32_t paths = count[end];
                    if constexpr (!kByBits) {
                        if (paths == 0) continue;
                    }
                    sum += paths;
                    closingSums[end] += pathsToB;
                }
                closingSums[b] += sum;
            }
        };
        if (touched.size() * 16 < static_cast<size_t>(graph.Size() - x)) {
            sumOverMiddles.template operator()<true>();
        } else {
            sumOverMiddles.template operator()<false>();
        }
        for (size_t i = 0; i < touched.size(); ++i) {
            scratch.middleSums[i].closingSum = std::exchange(closingSums[touched[i]], 0);
        }
        if (!sharedElsewhere_) {
            scratch.nearEnds.resize(nearEnds);
            for (size_t k = 0; k < above.size(); ++k) {
                for (int32_t b : upperOf(k)) scratch.nearEnds[scratch.middleSums[scratch.start[b]].nearEnd++] = above[k];
            }
        }
        Int atX = 0;
        for (size_t k = 0; k < above.size(); ++k) {
            const int32_t a = above[k];
            Int atA = 0;
            const Int countA = count[a];
            const Int reachedA = countA != 0 ? 1 : 0;
            const auto ofA = upperOf(k);
            for (auto b = ofA.begin(); b != ofA.end(); ++b) {
                // K(b) is read only when b is near, and then every upper
                // neighbour c of b has count[c] >= 1 (the path x-b-c).
                const uint32_t place = scratch.nearPlace[*b];
                const Int bNear = place != 0 ? 1 : 0;
                const Int closingEnds = place != 0 ? Int{scratch.nearUpper[place - 1]} : Int{0};
                auto& middle = scratch.middleSums[static_cast<size_t>(scratch.start[*b])];
                const Int closing = middle.closingSum - countA - bNear * (closingEnds - reachedA);
                atX += closing;
                atA += closing;
                middle.cycles += closing;
                if (sharedElsewhere_) continue;
                for (uint32_t end = middle.nearEnd - count[*b]; end < middle.nearEnd; ++end) {
                    if (scratch.nearEnds[end] > a) scratch.pairEnds.emplace_back(scratch.nearEnds[end], *b);
                }
            }
            AddFiveCycles(scratch, a, atA);
            if (!sharedElsewhere_) CountAcrossNearPairs(scratch, x, a);
        }
        for (int32_t a : above) scratch.nearPlace[a] = 0;
        AddFiveCycles(scratch, x, atX / 2);
        // Each middle's share goes to its sums once per pivot.
        for (size_t i = 0; i < touched.size(); ++i) {
            const int32_t b = touched[i];
            count[b] = 0;
            middle[static_cast<size_t>(b) >> 6] = 0;
            AddFiveCycles(scratch, b, scratch.middleSums[i].cycles);
        }
        touched.clear();
    });
    if (!tallyPerWorker_) return;
    ForEachNode(1024, [&](Scratch&, int32_t v) {
        Int total = 0;
        for (int worker = 0; worker < threads_; ++worker) total += std::exchange(scratch_[worker].fiveCycles[v], 0);
        Sums(v)[kFiveCycles] = total;
    });
}


namespace {

// The non-induced counts of orbits 0..14 at a node of degree d from its
// sums (docs/formulas.md, section 3, with the sums named there): the
// divisions by two are of twice a count, exact wherever the arithmetic is
// (CountBound.h).
template <typename Int>
void FillLowerOrbits(Int d, SumsOf<Int, HotSum> s, SumsOf<const Int, ColdSum> c, Int* row) {
    const Int s1 = s[kDegreeSum];
    const Int t = s[kTriangles];
    row[0] = d;
    row[1] = s1 - d;
    row[2] = PairsOf<Int>(d);
    row[3] = t;
    row[4] = s[kWalks3] - s1 - d * (d - 1) - 2 * t;
    row[5] = (d - 1) * (s1 - d) - 2 * t;
    row[6] = (s[kSquareSum] - 3 * s1 + 2 * d) / 2;  // the neighbours' C(d(u) - 1, 2)
    row[7] = TriplesOf<Int>(d);
    row[8] = s[kCycles];
    row[9] = s[kTriangleSum] - 2 * t;
    row[10] = s[kEdgeTriDeg] - 4 * t;              // t(v, u) (d(u) - 2) over v's edges, which hold 2t
    row[11] = t * (d - 2);
    row[12] = s[kDiamondSide] / 2 - t;             // t(x, y) - 1 over v's triangles
    row[13] = c[kSharedTrianglePairs];
    row[14] = s[kCliques];
}

}  // namespace

template <typename Int>
void BasicFiveNodeCounts<Int>::FillRows(NodeRowsOf<const Int> lower, const RowSink& sink) {
    const SortedAdjacency& graph = graph_;
    // Where sink(v) overwrites v's hot sums, which its neighbours' cold sums
    // read, every node's cold sums are made first and kept.
    if (cold_.base != nullptr) {
        ForEachNode(256, [&](Scratch&, int32_t v) {
            const auto sums = ColdSumsOf(v);
            std::copy(sums.begin(), sums.end(), cold_[v]);
        });
    }
    workers_->ForEach(graph.Size(), [&](int worker, int64_t node) {
        const int32_t v = static_cast<int32_t>(node);
        const auto s = Sums(v);
        std::array<Int, kColdSums> made;
        if (cold_.base == nullptr) made = ColdSumsOf(v);
        const SumsOf<const Int, ColdSum> c{cold_.base != nullptr ? cold_[v] : made.data()};
        FiveNodeRowOf<Int> row;
        const Int d = static_cast<Int>(graph.Degree(v));
        const Int t = s[kTriangles];
        if (lowerInto_.base != nullptr) FillLowerOrbits(d, s, c, lowerInto_[v]);
        // Cheap counts (see kCheapCounts): maps of the graphlet with v at the
        // orbit, nodes off any enumerated triangle, cycle or clique free to
        // fall together.
        std::array<Int, kOrbitCount> cheap;  // only the cheap counts' entries are set and read
        cheap[15] = c[kWalks4];                      // path end: walks of four steps
        cheap[16] = d * s[kWalks3];                  // a leaf on v, three steps on
        cheap[17] = s[kDegreeSum] * s[kDegreeSum];   // path centre: two steps each way
        cheap[18] = c[kSquareSum2];                  // spider long leg: two steps, two leaves
        cheap[19] = c[kDegreeS1Sum];                 // spider short leg
        cheap[20] = d * s[kSquareSum];               // spider leg middle
        cheap[21] = d * d * s[kDegreeSum];           // spider centre
        cheap[24] = c[kEdgeTriDegSum];               // pendant a-d, triangle d-c-e, pendant e-b
        cheap[25] = 2 * s[kTrianglePairDeg];         // triangle node, pendants on both others
        cheap[26] = d * s[kEdgeTriDeg];              // triangle node with its pendant
        cheap[27] = 2 * c[kTriangleSum2];            // tail end: two steps to a triangle
        cheap[28] = 2 * d * s[kTriangleSum];         // tail middle
        cheap[29] = c[kEdgeTriS1];                   // triangle node beside the tail's root
        cheap[30] = 2 * t * s[kDegreeSum];           // the tail's root
        cheap[31] = 2 * c[kTriangleDegSum];          // pendant of a twin-pendant triangle
        cheap[32] = c[kEdgeTriSquare];               // triangle node beside the twin pendants' root
        cheap[35] = 2 * c[kCycleSum];                // pendant on a four-cycle
        cheap[36] = 2 * s[kCycleOppositeDeg];        // cycle node opposite the pendant's root
        cheap[37] = c[kEdgeCycleDeg];                // cycle node beside it
        cheap[38] = 2 * s[kCycles] * d;              // the pendant's root
        cheap[39] = c[kEdgeTri2Sum];                 // pendant on a diamond's chord
        cheap[40] = s[kDiamondSideDeg];              // diamond node off the chord
        cheap[41] = c[kEdgeTri2Deg];                 // chord end without the pendant
        cheap[42] = d * s[kEdgeTri2];                // chord end with it
        cheap[43] = 2 * c[kEdgeTriTri];              // bowtie wing: its triangle, another at the centre
        cheap[45] = c[kDiamondSideSum];              // pendant on a diamond node off the chord
        cheap[46] = 2 * s[kOppositeTdeg];            // the other node off the chord
        cheap[47] = d * s[kDiamondSide];             // the pendant's root
        cheap[48] = c[kEdgeTriTdeg];                 // chord end
        cheap[51] = s[kHouseBase];                   // house floor: a four-cycle, roof on the far edge
        cheap[52] = 2 * s[kHouseRoof];               // roof top: four-cycles through the far edge
        cheap[53] = c[kHouseSide];                   // roof base: triangles times four-cycles on an edge
        cheap[57] = 2 * s[kCliqueDegrees];           // four-clique node, pendant on another
        cheap[59] = s[kFanEnd];                      // fan: end of the path
        cheap[60] = s[kFanPath];                     // inner path node
        cheap[61] = 2 * s[kFanHub];                  // the node joined to all
        for (int i = 0; i < kCheapCountCount; ++i) {
            const int o = kCheapCounts[i].orbit;
            Int value = cheap[o];
            const LowerTerms& terms = kLowerTerms[i];
            for (int k = 0; k < terms.count; ++k) value -= Int{terms.weight[k]} * lower[v][terms.orbit[k]];
            row[At(o)] = kTerms[i].stabilizer == 2 ? value / 2 : value;
        }
        row[At(22)] = c[kLeafTripleSum];
        row[At(23)] = QuadruplesOf<Int>(d);
        row[At(33)] = t * PairsOf<Int>(d - 2);
        row[At(34)] = threads_ == 1 ? fiveCycles_[v] : s[kFiveCycles];
        row[At(44)] = PairsOf<Int>(t) - c[kSharedTrianglePairs];
        row[At(49)] = s[kThetaSide];
        row[At(50)] = s[kThetaPair];
        row[At(54)] = s[kBookPage];
        row[At(55)] = c[kBookSpine];
        row[At(56)] = c[kCliqueSum] - 3 * s[kCliques];
        row[At(58)] = s[kCliques] * (d - 3);
        row[At(62)] = s[kBridgedEnd];
        row[At(63)] = s[kBridgedSide];
        row[At(64)] = s[kBridgedChord];
        row[At(65)] = s[kOppositeCliques] - 3 * s[kCliques];
        row[At(66)] = s[kCliqueSide];
        row[At(67)] = s[kCliqueJoined];
        row[At(68)] = s[kWheelRim];
        row[At(69)] = s[kWheelHub];
        row[At(70)] = s[kNearCliqueOff];
        row[At(71)] = s[kNearCliqueOn];
        row[At(72)] = s[kFiveCliques];
        sink(worker, v, row);
    }, 256);
}

template class BasicFiveNodeCounts<uint64_t>;
template class BasicFiveNodeCounts<WideCount>;
