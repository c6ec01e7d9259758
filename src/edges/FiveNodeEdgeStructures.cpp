#include "edges/FiveNodeEdgeStructures.h"

#include <algorithm>
#include <array>
#include <span>

#include "edges/FiveNodePasses.h"
#include "edges/PartEnumerations.h"

namespace five_node_edges {

FivePasses::FivePasses(const PartEdgeGraph& graph, EdgeStructureValues& lower, WorkerTeam& workers,
                       FiveNodeEdgeValues& values, bool leaveBinnedOut)
    : graph_(graph), lower_(lower), t_(lower.triangles), workers_(workers), v_(values),
      shared_(workers.Count() > 1), leaveBinnedOut_(leaveBinnedOut),
      marks_(MarksOfWorkers(values.marks, graph.Size(), workers.Count())) {
    lowestAt_.assign(static_cast<size_t>(graph.EntryCount()), 0);
    lowestOf_.assign(static_cast<size_t>(graph.Size()), 0);
    entryShares_.assign(static_cast<size_t>(graph.EntryCount()), 0);
}

// Sizes every value for the part, all 0.
void FivePasses::Reset() {
    const size_t edges = static_cast<size_t>(graph_.EdgeCount());
    for (std::vector<uint64_t>* byEdge : FiveNodeValuesByEdge(v_)) byEdge->assign(edges, 0);
    v_.side.assign(2 * edges, 0);
    v_.nodes.resize(static_cast<size_t>(graph_.Size()));
}

// The per-node sums over a node's edges.
void FivePasses::SumNodes() {
    ForEachNode([&](int, int32_t x) {
        uint64_t walks3 = 0, squares = 0, triangles = 0, triDeg = 0, tri2 = 0, cliques = 0, cycles = 0;
        const std::span<const int32_t> list = graph_.Neighbors(x);
        for (size_t k = 0; k < list.size(); ++k) {
            const int32_t y = list[k];
            const int32_t e = graph_.EdgeAt(graph_.First(x) + static_cast<int64_t>(k));
            const uint64_t d = Degree(y), t = t_[e];
            walks3 += lower_.degreeSum[y], squares += d * d, triangles += lower_.nodeTriangles[y];
            triDeg += t * d, tri2 += t * t, cliques += lower_.cliques[e], cycles += lower_.cycles[e];
        }
        v_.nodes[x] = {Degree(x), lower_.degreeSum[x], lower_.nodeTriangles[x], walks3, squares, triangles, triDeg,
                       tri2, 0, cliques / 3, cycles / 2};
    });
}

// Each edge's sides: side(u->v) sums t(v,h) over the common neighbours h.
// Every edge writes its own two, so no adds are shared.
void FivePasses::CountSides() {
    workers_.ForEach(graph_.EdgeCount(), [&](int worker, int64_t edge) {
        const auto e = static_cast<int32_t>(edge);
        if (t_[e] == 0) return;  // no common neighbour: both sides stay 0
        const auto [u, v] = graph_.EndsOf(e);
        uint64_t towardV = 0, towardU = 0;
        marks_[static_cast<size_t>(worker)].common.ForEachCommonNeighbor(
            graph_, u, v, [&](int32_t, int32_t uh, int32_t vh) { towardV += t_[vh], towardU += t_[uh]; });
        v_.side[DirectionOf(e, u, v)] = static_cast<uint32_t>(towardV);
        v_.side[DirectionOf(e, v, u)] = static_cast<uint32_t>(towardU);
    }, Handout::Growing(64, 64));
    for (FiveMarks& marks : marks_) marks.common.Release(graph_);
}

// With `side` known: each node's triangles' opposite edges.
void FivePasses::SumOpposites() {
    ForEachNode([&](int, int32_t x) {
        uint64_t sides = 0;
        const std::span<const int32_t> list = graph_.Neighbors(x);
        for (size_t k = 0; k < list.size(); ++k) {
            sides += v_.side[DirectionOf(graph_.EdgeAt(graph_.First(x) + static_cast<int64_t>(k)), x, list[k])];
        }
        v_.nodes[x].opposite = sides / 2;
    });
}

// Every four-clique's shares of its edges' sums, and every five-clique.
void FivePasses::CountCliqueSums() {
    WorkerAdds adds({&v_.cliqueDeg, &v_.cliqueOpposite, &v_.cliqueTri, &v_.fiveCliques}, workers_, lower_.addRoom);
    ForEachNode([&](int worker, int32_t node) {
        ForEachFourCliqueAt(graph_, node, marks_[static_cast<size_t>(worker)].enumeration,
                            [&](int32_t x, int32_t y, int32_t z, int32_t w, const int64_t (&clique)[6],
                                EnumerationMarks& inner) {
            ShareClique({x, y, z, w}, clique, adds, worker);
            if (!leaveBinnedOut_) CountFiveCliques(w, clique, inner, adds, worker);
        });
    });
    adds.Merge();
}

// Adds the gathered entry shares to their edges in `byEdge`, and clears them.
void FivePasses::AddEntrySharesTo(std::vector<uint64_t>& byEdge) {
    ForEachNode([&](int, int32_t x) {
        for (int64_t entry = graph_.First(x); entry < graph_.First(x) + graph_.Degree(x); ++entry) {
            uint64_t& share = entryShares_[static_cast<size_t>(entry)];
            if (share != 0) Add(byEdge[graph_.EdgeAt(entry)], share), share = 0;
        }
    });
}

// The four-clique of `nodes` (x, y, z, w) with the entries {xy, xz, yz,
// xw, yw, zw}: each edge pq, with the other two nodes r and s, takes
// d(r) + d(s), t(r, s) and, per direction, the triangles on the edges
// from its head to r and s.
void FivePasses::ShareClique(const std::array<int32_t, 4>& nodes, const int64_t (&clique)[6], WorkerAdds& adds,
                             int worker) {
    std::array<std::array<int32_t, 4>, 4> edge{};
    constexpr int kEnds[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 6; ++i) {
        edge[kEnds[i][0]][kEnds[i][1]] = edge[kEnds[i][1]][kEnds[i][0]] = graph_.EdgeAt(clique[i]);
    }
    for (const auto& [p, q] : kEnds) {
        int r = 0;
        while (r == p || r == q) ++r;
        const int s = 6 - p - q - r;
        const int32_t e = edge[p][q];
        adds.Add(worker, 0, e, Degree(nodes[r]) + Degree(nodes[s]));
        adds.Add(worker, 1, e, t_[edge[r][s]]);
        adds.Add(worker, 2, e, t_[edge[q][r]] + t_[edge[q][s]] + t_[edge[p][r]] + t_[edge[p][s]]);
    }
}

// The five-cliques on the four-clique w < z < y < x: its fifth node v < w
// is a common earlier neighbour of x, y and z (marked in ofLowest) that
// w joins.
void FivePasses::CountFiveCliques(int32_t w, const int64_t (&clique)[6], const EnumerationMarks& marks,
                                  WorkerAdds& adds, int worker) {
    const std::span<const int32_t> ofW = graph_.Earlier(w);
    uint64_t fifths = 0;
    for (size_t j = 0; j < ofW.size(); ++j) {
        const int32_t v = ofW[j];
        if (marks.ofLowest[v] == 0) continue;
        ++fifths;
        for (const int64_t entry : {marks.ofHighest[v] - 1, marks.ofMiddle[v] - 1, marks.ofLowest[v] - 1,
                                    graph_.First(w) + static_cast<int64_t>(j)}) {
            adds.Add(worker, 3, graph_.EdgeAt(entry), 1);
        }
    }
    if (fifths == 0) return;
    for (const int64_t entry : clique) adds.Add(worker, 3, graph_.EdgeAt(entry), fifths);
}

}  // namespace five_node_edges

std::array<std::vector<uint64_t>*, 16> FiveNodeValuesByEdge(FiveNodeEdgeValues& v) {
    return {&v.cycleOpposite,   &v.cliqueDeg,       &v.cliqueOpposite, &v.fiveCycles, &v.k23,
            &v.joinedLone,      &v.joinedPairSides, &v.joinedPair,     &v.wheelRims2, &v.wheelSpokes,
            &v.nearCliqueOuter2, &v.nearCliqueInner, &v.fiveCliques,   &v.cycleDeg,   &v.cycleTri,
            &v.cliqueTri};
}

void CountFiveNodeEdgeStructures(const PartEdgeGraph& graph, EdgeStructureValues& lower, WorkerTeam& workers,
                                 FiveNodeEdgeValues& values, bool leaveBinnedOut) {
    five_node_edges::FivePasses passes(graph, lower, workers, values, leaveBinnedOut);
    passes.Reset();
    passes.CountUpperGroups();  // with the four-cycles per edge, which the passes after it read
    passes.SumNodes();
    passes.CountSides();
    passes.SumOpposites();
    passes.CountCliqueSums();
    if (!leaveBinnedOut) passes.CountAroundEdges();
    passes.CountFiveCycles();
    passes.TakeAwayCommonClosings();
}
