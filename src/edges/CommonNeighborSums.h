// The sums over the common neighbours h of an edge uv that the five-node
// closed forms read (FiveNodeEdgeOrbits.cpp), found at the edge when its
// counts are made instead of kept per edge through the part's passes: eleven
// values an edge fewer in memory, and no shared adds. With t, cd, c4e, k4e
// and side as in FiveNodeEdgeStructures.h, s1 and d as there:
//   s1 = sum of s1(h), square = of d(h)^2, triangles = of t(h),
//   triangleProduct = of t(u,h) t(v,h),
// and summed over the two directions u->v and v->u (v the head, h its
// common neighbour with the tail):
//   sideDeg = of t(v,h) d(h), sideCommonDeg = of cd(v,h), sideCycles = of
//   c4e(v,h), sideSquare = of t(v,h)^2, sideCliques = of k4e(v,h),
//   sideOfSides = of side(v->h), sideOfSidesBack = of side(h->v).
// A worker's finder marks the list of the edge's lower end u (the hub end:
// nodes are numbered by decreasing degree) and walks v's; u stays marked
// while the next edges start at it, so a hub's list is marked once for the
// run of its edges that a worker takes, not once an edge.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "edges/EdgeStructures.h"
#include "edges/PartEdgeGraph.h"

struct CommonNeighborSums {
    uint64_t s1 = 0, square = 0, triangles = 0, triangleProduct = 0;
    uint64_t sideDeg = 0, sideCommonDeg = 0, sideCycles = 0, sideSquare = 0, sideCliques = 0, sideOfSides = 0,
             sideOfSidesBack = 0;
};

class CommonNeighborFinder {
public:
    explicit CommonNeighborFinder(int32_t nodes) : placeIn_(static_cast<size_t>(nodes), 0) {}

    // Every common neighbour h of u and v, u < v, as visit(h, edge uh, edge vh).
    template <typename Visit>
    void ForEachCommonNeighbor(const PartEdgeGraph& graph, int32_t u, int32_t v, Visit visit) {
        Mark(graph, u);
        const std::span<const int32_t> ofV = graph.Neighbors(v);
        for (size_t j = 0; j < ofV.size(); ++j) {
            const int32_t h = ofV[j];
            const uint32_t place = placeIn_[static_cast<size_t>(h)];
            if (place == 0) continue;
            visit(h, graph.EdgeAt(graph.First(u) + place - 1), graph.EdgeAt(graph.First(v) + static_cast<int64_t>(j)));
        }
    }

    // The sums at the part's edge e = uv, u < v; `side` is kept per
    // direction (DirectionOf). An edge on no triangle has none to walk.
    CommonNeighborSums SumsAt(const PartEdgeGraph& graph, const EdgeStructureValues& lower,
                              const std::vector<uint32_t>& side, int32_t e, int32_t u, int32_t v);
    // Clears the marks, before `graph` (the one marked) changes.
    void Release(const PartEdgeGraph& graph);

private:
    void Mark(const PartEdgeGraph& graph, int32_t u);

    std::vector<uint32_t> placeIn_;  // by node: 1 + its place in the marked node's list, 0 elsewhere
    int32_t marked_ = -1;
};
