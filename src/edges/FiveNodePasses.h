// The passes of the five-node edge values (FiveNodeEdgeStructures.h) over
// one part, shared by the files that hold them: FiveNodeEdgeStructures.cpp
// (the node sums, the sides, the cliques' sums), FiveNodeUpperGroups.cpp
// (each node's upper two-step paths grouped by end: four-cycle sums and
// K2,3s), FiveNodeFiveCycles.cpp and FiveNodeAroundEdges.cpp (the copies
// around an edge's common neighbours). Each pass hands out its pivots to the
// workers; with more than one worker the adds to shared values are atomic.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "counts/AtomicAdd.h"
#include "edges/CommonNeighborSums.h"
#include "edges/EdgeStructures.h"
#include "edges/FiveNodeEdgeStructures.h"
#include "edges/PartEnumerations.h"
#include "edges/PartEdgeGraph.h"
#include "edges/WorkerAdds.h"
#include "util/WorkerTeam.h"

namespace five_node_edges {

// A common neighbour of an edge xy, with its entries from x and from y.
struct Member {
    int32_t node;
    int64_t fromX, fromY;
};

// The fields of FiveMarks::around: the count c(a) in the low bits, then flags.
constexpr uint64_t kCountBits = (uint64_t{1} << 40) - 1;
constexpr uint64_t kNearX = uint64_t{1} << 40, kNearY = uint64_t{1} << 41, kMember = uint64_t{1} << 42;

// Around the edge xy: marks N(x) and N(y) in `around`, lists their common
// neighbours in `members`, and counts c(a) for every neighbour a of a
// member, listing those nodes in `touched`; atNeighbor(member, a) sees
// every such pair.
template <typename AtNeighbor>
void MarkAroundEdge(const PartEdgeGraph& graph, int32_t x, int32_t y, std::vector<uint64_t>& around,
                    std::vector<Member>& members, std::vector<int32_t>& touched, AtNeighbor atNeighbor) {
    for (const int32_t a : graph.Neighbors(x)) around[a] |= kNearX;
    for (const int32_t b : graph.Neighbors(y)) around[b] |= kNearY;
    members.clear();
    ForEachCommonNeighbor(graph, x, y, [&](int32_t h, int64_t fromX, int64_t fromY) {
        members.push_back({h, fromX, fromY});
        around[h] |= kMember;
    });
    touched.clear();
    for (const Member& member : members) {
        for (const int32_t a : graph.Neighbors(member.node)) {
            if ((around[a]++ & kCountBits) == 0) touched.push_back(a);
            atNeighbor(member, a);
        }
    }
}

// One group of a pivot x's two-step paths x-u-w above it: their number and
// the sums over their middles u of d(u), t(x, u) and t(u, w).
struct CycleGroup {
    uint64_t size, degrees, firstTri, secondTri;
};

// What a worker keeps per node about the current pivot x's two-step paths
// x-u-w above it that end at the node: their number, where their group lies
// in FiveMarks::paths, and for the five-cycles whether the node is x's
// neighbour above it and R - [joined to x] (K - 1) at a middle.
struct PathEnd {
    uint32_t count = 0, groupStart = 0, groupFill = 0;
    uint8_t joined = 0;
    uint64_t closing = 0;
};

// A worker's scratch, one slot per node, all 0 between uses.
struct FiveMarks {
    EnumerationMarks enumeration;
    std::vector<PathEnd> ends;
    std::vector<uint64_t> around;  // around an edge: c(a), and whether a is near x, near y, a member
    std::vector<int32_t> touched;
    std::vector<Member> members;
    // The pivot's upper paths grouped by end, and for the K2,3s per pole the other poles' c(p, q).
    std::vector<UpperPath> paths;
    std::vector<uint32_t> near;
    std::vector<int32_t> poles;
    // The five-cycle pass's middles, a bit a node (0 between pivots): a
    // middle's neighbours are mostly not middles, and the bits, in a few
    // lines, say so without reading their ends.
    std::vector<uint64_t> middleBits;
    CommonNeighborFinder common;  // the sides' pass

    explicit FiveMarks(int32_t n)
        : enumeration(n), ends(static_cast<size_t>(n)), around(static_cast<size_t>(n), 0),
          near(static_cast<size_t>(n), 0), middleBits((static_cast<size_t>(n) + 63) / 64, 0), common(n) {}
    bool IsMiddle(int32_t v) const { return ((middleBits[static_cast<size_t>(v) >> 6] >> (v & 63)) & 1) != 0; }
    void MarkMiddle(int32_t v) { middleBits[static_cast<size_t>(v) >> 6] |= uint64_t{1} << (v & 63); }
};

class FivePasses {
public:
    // FiveNodeEdgeStructures.cpp: the node sums, the sides, the cliques' sums
    FivePasses(const PartEdgeGraph& graph, EdgeStructureValues& lower, WorkerTeam& workers, FiveNodeEdgeValues& values,
               bool leaveBinnedOut);
    void Reset();
    void SumNodes();
    void CountSides();
    void SumOpposites();
    void CountCliqueSums();

    // FiveNodeUpperGroups.cpp
    void CountUpperGroups();

    // FiveNodeFiveCycles.cpp
    void CountFiveCycles();
    void TakeAwayCommonClosings();

    // FiveNodeAroundEdges.cpp
    void CountAroundEdges();

private:
    // FiveNodeEdgeStructures.cpp: the node sums, the sides, the cliques' sums
    void AddEntrySharesTo(std::vector<uint64_t>& byEdge);
    void ShareClique(const std::array<int32_t, 4>& nodes, const int64_t (&clique)[6], WorkerAdds& adds, int worker);
    void CountFiveCliques(int32_t w, const int64_t (&clique)[6], const EnumerationMarks& marks, WorkerAdds& adds,
                          int worker);

    // FiveNodeUpperGroups.cpp
    void GroupUpperPaths(int32_t x, FiveMarks& m);
    void ShareGroup(int32_t x, int32_t w, const FiveMarks& m, WorkerAdder add);
    void K23sAtMiddle(int32_t x, int32_t p, int64_t xp, FiveMarks& m, WorkerAdder add);
    void ShareCycles(int32_t x, int32_t u, int32_t w, int32_t xu, int32_t uw, const CycleGroup& g, WorkerAdder add);

    // FiveNodeFiveCycles.cpp
    void SumAroundMiddle(int32_t x, int32_t b, FiveMarks& m, WorkerAdder add);

    // FiveNodeAroundEdges.cpp
    void CountAroundEdge(int32_t x, int32_t y, int64_t xy, FiveMarks& m, WorkerAdder add);
    void ShareAroundMember(int32_t x, int32_t y, const Member& member, const FiveMarks& m, WorkerAdder add);
    void MarkAroundEdge(int32_t x, int32_t y, FiveMarks& m);
    void UnmarkAroundEdge(int32_t x, int32_t y, FiveMarks& m);

    uint64_t Degree(int32_t x) const { return static_cast<uint64_t>(graph_.Degree(x)); }

    void Add(uint64_t& value, uint64_t amount) const { AddShared(value, amount, shared_); }

    template <typename Body>
    void ForEachNode(Body body) {
        workers_.ForEach(graph_.Size(), [&](int worker, int64_t v) { body(worker, static_cast<int32_t>(v)); },
                         Handout::UpTo(16));
    }

    // Every triangle once, as visit(worker, x, y, z, entry xy, entry xz, entry yz), z < y < x.
    template <typename Visit>
    void ForEachTriangleEntries(Visit visit) {
        ForEachNode([&](int worker, int32_t x) {
            ForEachTriangleAt(graph_, x, marks_[static_cast<size_t>(worker)].enumeration,
                              [&](int32_t a, int32_t b, int32_t c, int64_t ab, int64_t ac, int64_t bc) {
                visit(worker, a, b, c, ab, ac, bc);
            });
        });
    }

    void AddMark(uint32_t& mark, uint32_t amount) const { AddShared(mark, amount, shared_); }

    const PartEdgeGraph& graph_;
    EdgeStructureValues& lower_;
    const std::vector<uint64_t>& t_;
    WorkerTeam& workers_;
    FiveNodeEdgeValues& v_;
    const bool shared_;
    const bool leaveBinnedOut_;  // the K2,3s, the copies around edges and the five-cliques left to FiveNodeColorBins.h
    std::vector<FiveMarks>& marks_;  // per worker, kept in the values
    std::vector<uint32_t> lowestAt_;  // by entry: triangles whose lowest node is the entry's neighbour
    std::vector<uint32_t> lowestOf_;  // by node: triangles whose lowest node it is
    // By list entry: shares for the entry's edge that a pass meets walking
    // the lists, gathered in order and added to the edges at its end.
    std::vector<uint64_t> entryShares_;
};

}  // namespace five_node_edges
