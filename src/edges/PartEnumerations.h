// The enumerations that the edge-orbit passes share, over a PartEdgeGraph
// (nodes by decreasing degree): every triangle once from its highest-numbered
// node, every four-clique once from the triangle of its three highest nodes,
// and the two-step paths from a node to nodes above it. Each hands its
// visitor the list entries of the edges it walks, so per-edge values can be
// read and added by edge (PartEdgeGraph::EdgeAt). A worker keeps one
// EnumerationMarks, all 0 between uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "edges/PartEdgeGraph.h"

struct EnumerationMarks {
    std::vector<int64_t> ofHighest;  // 1 + the entry of x's edge to the node, for x's earlier neighbours
    std::vector<int64_t> ofMiddle;   // the same for the common earlier neighbours of x and y
    std::vector<int64_t> ofLowest;   // the same for the common earlier neighbours of x, y and z
    std::vector<int64_t> common;     // the entries (y, z) of the common earlier neighbours z of x and y
    std::vector<int64_t> lower;      // the entries (z, w) of the common earlier neighbours w of x, y and z

    explicit EnumerationMarks(int32_t n)
        : ofHighest(static_cast<size_t>(n), 0), ofMiddle(static_cast<size_t>(n), 0),
          ofLowest(static_cast<size_t>(n), 0) {}
};

// Every triangle z < y < x at x, as visit(x, y, z, entry xy, entry xz, entry
// yz); then, where x and y have two common earlier neighbours or more,
// atEdge(x, y, entry xy, marks) with marks.common holding them (as entries
// of y's list) and marked in ofHighest (their entries from x, plus 1).
template <typename Visit, typename AtEdge>
void ForEachTriangleAt(const PartEdgeGraph& graph, int32_t x, EnumerationMarks& marks, Visit visit, AtEdge atEdge) {
    const std::span<const int32_t> earlier = graph.Earlier(x);
    for (size_t k = 0; k < earlier.size(); ++k) {
        marks.ofHighest[earlier[k]] = graph.First(x) + static_cast<int64_t>(k) + 1;
    }
    for (size_t k = 0; k < earlier.size(); ++k) {
        const int32_t y = earlier[k];
        const int64_t xy = graph.First(x) + static_cast<int64_t>(k);
        marks.common.clear();
        const std::span<const int32_t> ofY = graph.Earlier(y);
        for (size_t j = 0; j < ofY.size(); ++j) {
            const int32_t z = ofY[j];
            if (marks.ofHighest[z] == 0) continue;
            const int64_t yz = graph.First(y) + static_cast<int64_t>(j);
            visit(x, y, z, xy, marks.ofHighest[z] - 1, yz);
            marks.common.push_back(yz);
        }
        if (marks.common.size() >= 2) atEdge(x, y, xy, marks);
    }
    for (const int32_t y : earlier) marks.ofHighest[y] = 0;
}

template <typename Visit>
void ForEachTriangleAt(const PartEdgeGraph& graph, int32_t x, EnumerationMarks& marks, Visit visit) {
    ForEachTriangleAt(graph, x, marks, visit, [](int32_t, int32_t, int64_t, EnumerationMarks&) {});
}

// The four-cliques w < z < y < x on the edge xy, from inside atEdge of
// ForEachTriangleAt, as visit(z, w, entries {xy, xz, yz, xw, yw, zw}, marks);
// while it runs, the common earlier neighbours of x, y and z, are marked in
// ofLowest (their entries from z, plus 1) and listed in marks.lower.
template <typename Visit>
void ForEachFourCliqueOn(const PartEdgeGraph& graph, int32_t y, int64_t xy, EnumerationMarks& marks, Visit visit) {
    const std::span<const int32_t> targets = graph.Neighbors(y);
    for (const int64_t yz : marks.common) marks.ofMiddle[targets[yz - graph.First(y)]] = yz + 1;
    for (const int64_t yz : marks.common) {
        const int32_t z = targets[yz - graph.First(y)];
        const std::span<const int32_t> ofZ = graph.Earlier(z);
        marks.lower.clear();
        for (size_t j = 0; j < ofZ.size(); ++j) {
            if (marks.ofMiddle[ofZ[j]] == 0) continue;
            const int64_t zw = graph.First(z) + static_cast<int64_t>(j);
            marks.lower.push_back(zw);
            marks.ofLowest[ofZ[j]] = zw + 1;
        }
        for (const int64_t zw : marks.lower) {
            const int32_t w = graph.Neighbors(z)[static_cast<size_t>(zw - graph.First(z))];
            const int64_t clique[6] = {xy, marks.ofHighest[z] - 1, yz,
                                       marks.ofHighest[w] - 1, marks.ofMiddle[w] - 1, zw};
            visit(z, w, clique, marks);
        }
        for (const int64_t zw : marks.lower) {
            marks.ofLowest[graph.Neighbors(z)[static_cast<size_t>(zw - graph.First(z))]] = 0;
        }
    }
    for (const int64_t yz : marks.common) marks.ofMiddle[targets[yz - graph.First(y)]] = 0;
}

// Every four-clique w < z < y < x at x, as visit(x, y, z, w, entries {xy,
// xz, yz, xw, yw, zw}, marks), with the marks of ForEachFourCliqueOn.
template <typename Visit>
void ForEachFourCliqueAt(const PartEdgeGraph& graph, int32_t x, EnumerationMarks& marks, Visit visit) {
    ForEachTriangleAt(graph, x, marks, [](int32_t, int32_t, int32_t, int64_t, int64_t, int64_t) {},
                      [&](int32_t, int32_t y, int64_t xy, EnumerationMarks& atEdge) {
        ForEachFourCliqueOn(graph, y, xy, atEdge,
                            [&](int32_t z, int32_t w, const int64_t (&clique)[6], EnumerationMarks& inner) {
            visit(x, y, z, w, clique, inner);
        });
    });
}

// The common neighbours of x and y, merging their sorted lists, as
// visit(node, its entry from x, its entry from y).
template <typename Visit>
void ForEachCommonNeighbor(const PartEdgeGraph& graph, int32_t x, int32_t y, Visit visit) {
    const std::span<const int32_t> ofX = graph.Neighbors(x), ofY = graph.Neighbors(y);
    for (size_t i = 0, j = 0; i < ofX.size() && j < ofY.size();) {
        if (ofX[i] < ofY[j]) {
            ++i;
        } else if (ofY[j] < ofX[i]) {
            ++j;
        } else {
            visit(ofX[i], graph.First(x) + static_cast<int64_t>(i), graph.First(y) + static_cast<int64_t>(j));
            ++i, ++j;
        }
    }
}

// Every two-step path x-u-w with u and w numbered above x, as visit(entry
// xu, entry uw, u, w).
template <typename Visit>
void ForEachUpperPath(const PartEdgeGraph& graph, int32_t x, Visit visit) {
    const std::span<const int32_t> list = graph.Neighbors(x);
    for (size_t k = graph.Earlier(x).size(); k < list.size(); ++k) {
        const int32_t u = list[k];
        const std::span<const int32_t> ofU = graph.Neighbors(u);
        const size_t from = static_cast<size_t>(std::upper_bound(ofU.begin(), ofU.end(), x) - ofU.begin());
        for (size_t j = from; j < ofU.size(); ++j) {
            visit(graph.First(x) + static_cast<int64_t>(k), graph.First(u) + static_cast<int64_t>(j), u, ofU[j]);
        }
    }
}

// One of a node x's upper paths x-u-w, in its group by end w.
struct UpperPath {
    int32_t u;
    int64_t xu, uw;
};

// x's upper paths grouped by their end: the ends in `touched`, and for each
// end w, ends[w].count paths from paths[ends[w].groupStart] on (End has
// count, 0 before, groupStart and groupFill).
template <typename End>
void GroupUpperPaths(const PartEdgeGraph& graph, int32_t x, std::vector<End>& ends, std::vector<int32_t>& touched,
                     std::vector<UpperPath>& paths) {
    touched.clear();
    ForEachUpperPath(graph, x, [&](int64_t, int64_t, int32_t, int32_t w) {
        if (ends[w].count++ == 0) touched.push_back(w);
    });
    uint32_t start = 0;
    for (const int32_t w : touched) ends[w].groupStart = ends[w].groupFill = start, start += ends[w].count;
    paths.resize(start);
    ForEachUpperPath(graph, x, [&](int64_t xu, int64_t uw, int32_t u, int32_t w) {
        paths[ends[w].groupFill++] = {u, xu, uw};
    });
}
