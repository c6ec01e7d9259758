// Non-induced counts of the five-node orbits 15..72 at every node of a
// sorted graph, from closed forms, the overcount of merged nodes
// (CollisionTerms.h) and a few enumerations; relies on the counts of orbits
// 0..14 being given, and on WorkerTeam for its threads. The passes are
// defined in FiveNodeCounts.cpp and fivenode/, a file per section of
// docs/formulas.md.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "counts/CountTable.h"
#include "engines/formulas/NodeRows.h"
#include "graph/SortedAdjacency.h"
#include "util/WorkerTeam.h"

template <typename Int>
using LowerOrbitRowOf = std::array<Int, 15>;  // N_v(o) for orbits 0..14
template <typename Int>
using FiveNodeRowOf = std::array<Int, 58>;    // N_v(o) for orbit o at o - 15
using LowerOrbitRow = LowerOrbitRowOf<uint64_t>;
using FiveNodeRow = FiveNodeRowOf<uint64_t>;

constexpr int kFirstFiveNodeOrbit = 15;

// N_v(o) is the number of copies of o's graphlet (node sets with a chosen
// set of edges forming it, other pairs free) that hold v at orbit o. Trees
// and the shapes made of triangles, four-cycles and four-cliques with trees
// hung on them come from closed forms over per-node and per-edge sums; the
// denser shapes from enumerations, each structure met once from its lowest
// node: triangles with their common neighbours, the two-step paths above
// each node grouped by far end, and the three-step paths above each node
// (five-cycles, and K2,3s and bridged diamonds whose lowest node meets one
// side). Arithmetic wraps modulo 2^64 (Int = uint64_t) or 2^128 (WideCount);
// every result is exact when twice it fits (some closed forms count each copy
// twice, once per mirror image, before halving).
template <typename Int>
class BasicFiveNodeCounts {
public:
    using FiveNodeRow = FiveNodeRowOf<Int>;
    using LowerOrbitRow = LowerOrbitRowOf<Int>;

    // The per-edge values (four-cycles and four-cliques through an edge, the
    // degrees and triangles summed over its ends' common neighbours, the
    // closings' marks) are below (d - 1) * d for d the largest degree, so in
    // 64-bit arithmetic they are kept in 32 bits, which holds them while
    // every degree is at most kLargestNarrowDegree; a graph with a larger
    // degree is counted in the wide arithmetic (WideCount), whose values
    // keep their width.
    using SlotValue = std::conditional_t<std::is_same_v<Int, uint64_t>, uint32_t, Int>;
    static constexpr int64_t kLargestNarrowDegree = 65535;

    // How the five-cycles' closings through a triangle are taken away: from
    // every lower neighbour of its nodes, or through marks on its edges
    // (where triangles outnumber the list entries, by default).
    enum class ClosingsByEdge { kNever, kWhenDense, kAlways };

    BasicFiveNodeCounts();
    // Pivots of the triangle pass with longer lists than mostTalliedPlaces
    // add their sums straight to the shared values instead of through a
    // tally (8192 by default, to keep each worker's tally small).
    explicit BasicFiveNodeCounts(size_t mostTalliedPlaces, ClosingsByEdge closings = ClosingsByEdge::kWhenDense);
    ~BasicFiveNodeCounts();
    BasicFiveNodeCounts(const BasicFiveNodeCounts&) = delete;
    BasicFiveNodeCounts& operator=(const BasicFiveNodeCounts&) = delete;

    // The rows of every node v of `graph` (valid until the next count),
    // given lower[v], the non-induced counts of orbits 0..14 at v, counted on
    // every worker. Nodes are handed out in increasing order, so the
    // low-numbered ones (hubs, when nodes are numbered by decreasing degree)
    // start first.
    std::span<const FiveNodeRow> Count(const SortedAdjacency& graph, std::span<const LowerOrbitRow> lower,
                                       WorkerTeam& workers);

    // The per-node sums kept between the passes (hot: the enumerations add
    // to them, neighbours read them), and those made from the neighbours'
    // hot sums when the rows are filled (cold).
    static constexpr int kHotSums = 35;
    static constexpr int kColdSums = 20;

    // The same rows handed to sink(worker, v, row) one node at a time, on the
    // worker that finished them, and kept nowhere: the caller stores what it
    // needs of them. lower[v] holds the 15 counts of orbits 0..14 at v. The
    // hot sums live in hot[v] (kHotSums values, whatever they held before;
    // without a base, in storage of this object's own; never with a place,
    // as the enumerations reach them without a lookup). A sink that
    // overwrites hot[v] gives cold[v], room for kColdSums values, where every
    // node's cold sums are kept before the first row is handed out; without
    // it each node's are made as its row is.
    using RowSink = std::function<void(int worker, int32_t v, const FiveNodeRow& row)>;
    void CountInto(const SortedAdjacency& graph, NodeRowsOf<const Int> lower, WorkerTeam& workers, const RowSink& sink,
                   NodeRowsOf<Int> hot = {}, NodeRowsOf<Int> cold = {});

    // Sizes the tables for parts of up to `nodes` nodes and `slots`
    // neighbour slots at once, their memory untouched until a part uses it,
    // so that a larger part later does not move them: a moved table's old
    // memory stays resident in the heap beside the new one. hotLent: every
    // count will be given room for the hot sums.
    void Reserve(int32_t nodes, int64_t slots, bool hotLent);

    // With `elsewhere`, the next counts leave out the K2,3s and bridged
    // diamonds whose lowest node meets just one node of the other side (the
    // near pairs, at orbits 49, 50 and 62-64), the bridged diamonds and
    // wheels of the two-step groups of three or more and of the four-cycles
    // among a node's upper neighbours (62-64, 68, 69), and the five-cliques
    // (72): the caller counts them itself (ColorSplitStructures.h).
    void LeaveSharedStructuresOut(bool elsewhere) { sharedElsewhere_ = elsewhere; }

    // The next counts set rows[v] to the non-induced counts of orbits 0..14
    // at v, which their sums hold, before v's row is made; rows are the
    // `lower` rows of CountInto, so the four-node counts need not run first.
    // No base: the caller gives them.
    void PutLowerOrbitsInto(NodeRowsOf<Int> rows) { lowerInto_ = rows; }

private:
    // What every pass shares (fivenode/Passes.h).
    struct Scratch;
    template <typename Body>
    void ForEachNode(int64_t block, Body body);
    template <typename T>
    void AddTo(T& target, T value) const;
    void Add(Int& target, Int value) const { AddTo(target, value); }
    void Add(uint32_t& target, uint32_t value) const { AddTo(target, value); }
    // To a per-edge value kept narrower than the arithmetic: exact modulo
    // its width, which holds every final value.
    template <typename T>
        requires(std::is_same_v<T, SlotValue> && !std::is_same_v<SlotValue, Int>)
    void Add(T& target, Int value) const {
        AddTo(target, static_cast<T>(value));
    }
    // Node v's hot sums, indexed by their names only.
    auto Sums(int32_t v) const;
    void AddFiveCycles(Scratch& scratch, int32_t v, Int amount);
    template <typename ListOf, typename PlaceOf>
    void FindInnerEdges(Scratch& scratch, std::span<const int32_t> members, size_t places, ListOf listOf,
                        PlaceOf placeOf) const;

    // The passes, in the order CountInto runs them (FiveNodeCounts.cpp),
    // each with its steps; the file in fivenode/ that holds them.
    static void CheckFits(const SortedAdjacency& graph);
    void PrepareScratch();
    // Slots.cpp
    void PrepareSlots();
    void CountEdgeTriangles();
    // NeighbourSums.cpp
    void CountNeighbourSums();
    std::array<Int, kColdSums> ColdSumsOf(int32_t v) const;
    // TwoStepGroups.cpp
    void CountTopWedgeGroups();
    struct WedgePivot;
    void GroupTwoStepPaths(WedgePivot& pivot) const;
    void AddFourCycleShares(WedgePivot& pivot, int32_t w);
    void AddInnerEdgeShares(WedgePivot& pivot, int32_t w);
    void CountWheelsWithHub(WedgePivot& pivot) const;
    void AddWedgeShares(WedgePivot& pivot);
    // TriangleSums.cpp, with TrianglePivot.h, Cliques.h and CommonClosings.h
    void CountTriangleSums();
    void BuildLocalLists(Scratch& scratch, int32_t x, size_t lowerCount) const;
    void SumOverCommonNeighbours(const Scratch& scratch, int32_t x, size_t lowerCount);
    struct Pivot;
    template <bool kTallied>
    void SumTrianglesAt(Scratch& scratch, const Pivot& pivot, size_t lowerCount);
    template <bool kTallied>
    void AddAt(const Pivot& pivot, size_t place, int sum, Int value);
    template <bool kTallied>
    void AddCliquesOnEdge(const Pivot& pivot, size_t place, Int cliques);
    void AddTallyToShared(const Pivot& pivot);
    template <bool kTallied>
    void AddTriangleSums(const Pivot& pivot, uint32_t placeY, uint32_t placeZ, int64_t yz);
    template <bool kTallied>
    void AddCliquesOn(Scratch& scratch, const Pivot& pivot, uint32_t placeY, uint32_t placeZ, int64_t yz,
                      std::span<const std::pair<uint32_t, uint32_t>> listOfZ);
    static std::span<const std::pair<uint32_t, uint32_t>> LocalList(const Scratch& scratch, size_t k);
    void TakeAwayCommonClosings(Scratch& scratch, int32_t x, int32_t y, int32_t z);
    void MarkCommonClosings(Scratch& scratch, const Pivot& pivot, uint32_t placeY, uint32_t placeZ, int64_t yz);
    // EdgeTotals.cpp
    void CountTriangleSumsOfEdgeTotals();
    // CommonClosings.cpp
    void TakeAwayAtLowestNodes();
    // FiveCycles.cpp
    void CountFiveCycles();
    struct CyclePivot;
    void CountPathsToMiddles(CyclePivot& pivot) const;
    uint32_t PlaceMiddleSums(CyclePivot& pivot) const;
    template <bool kByBits>
    void SumClosingsOverMiddles(CyclePivot& pivot) const;
    void ListNearEnds(CyclePivot& pivot, uint32_t nearEnds) const;
    std::span<const int32_t> UpperOfNear(const CyclePivot& pivot, size_t k) const;
    void CloseFiveCycles(CyclePivot& pivot);
    // NearPairs.cpp
    void CountAcrossNearPairs(Scratch& scratch, int32_t x, int32_t a);
    void GroupNearPairsByFarEnd(Scratch& scratch) const;
    void AddNearPairShares(Scratch& scratch, int32_t x, int32_t a, int32_t c, std::span<const int32_t> members,
                           Int edges);
    Int InnerDegreesByBits(Scratch& scratch, std::span<const int32_t> members, int32_t x, size_t firstAbove) const;
    // ClosedForms.cpp
    void FillRows(NodeRowsOf<const Int> lower, const RowSink& sink);

    SortedAdjacency graph_;
    bool sharedElsewhere_ = false;
    NodeRowsOf<Int> lowerInto_;
    size_t mostTalliedPlaces_ = 8192;
    ClosingsByEdge closingsMode_ = ClosingsByEdge::kWhenDense;
    bool closingsByEdge_ = false;  // this count's choice
    WorkerTeam* workers_ = nullptr;
    size_t reservedNodes_ = 0;  // per worker's scratch, from Reserve
    bool tallyPerWorker_ = false;  // see AddFiveCycles
    int threads_ = 1;
    // Storage that only grows and is left unfilled when it does, so that the
    // workers, not the allocating thread, touch it first when they zero it.
    template <typename T>
    struct Buffer {
        std::unique_ptr<T[]> data;
        size_t size = 0;
        void Grow(size_t n) {
            if (n > size) data = std::make_unique_for_overwrite<T[]>(n), size = n;
        }
        T& operator[](size_t i) { return data[i]; }
        const T& operator[](size_t i) const { return data[i]; }
    };

    // Per slot (edge end).
    Buffer<uint32_t> reverse_;    // the slot of the same edge at its other end (slots fit 32 bits, see CheckFits)
    Buffer<uint32_t> t_;     // triangles on the edge (below the degrees, which fit 31 bits)
    Buffer<SlotValue> c4e_;        // four-cycles through the edge
    Buffer<SlotValue> k4e_;        // four-cliques holding the edge (twice, until halved)
    Buffer<SlotValue> tdeg_;       // sum of the degrees of the edge's common neighbours
    Buffer<SlotValue> fanSide_;    // at slot (c, e): sum over common neighbours d of c, e of t(d, e)
    Buffer<SlotValue> closings_;   // see MarkCommonClosings
    // Per node: the triangles whose lowest node it is, and its neighbours below it.
    struct Lowest {
        Int triangles;
        uint32_t below;
    };
    Buffer<Lowest> lowest_;
    // Per node: the sums that the closed forms read, and the counts; the hot
    // ones in ownHot_ unless the caller lends room for them.
    NodeRowsOf<Int> hot_;
    NodeRowsOf<Int> cold_;
    Buffer<Int> ownHot_;
    Buffer<Int> fiveCycles_;  // with one worker only: the five-cycles at each node
    Buffer<FiveNodeRow> rows_;  // only for Count
    // One per thread.
    std::vector<Scratch> scratch_;
};

using FiveNodeCounts = BasicFiveNodeCounts<uint64_t>;
