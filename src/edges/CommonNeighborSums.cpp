#include "edges/CommonNeighborSums.h"

#include "edges/FiveNodeEdgeStructures.h"

void CommonNeighborFinder::Mark(const PartEdgeGraph& graph, int32_t u) {
    if (marked_ == u) return;
    Release(graph);
    const std::span<const int32_t> list = graph.Neighbors(u);
    for (size_t k = 0; k < list.size(); ++k) placeIn_[static_cast<size_t>(list[k])] = static_cast<uint32_t>(k + 1);
    marked_ = u;
}

void CommonNeighborFinder::Release(const PartEdgeGraph& graph) {
    if (marked_ < 0) return;
    for (const int32_t h : graph.Neighbors(marked_)) placeIn_[static_cast<size_t>(h)] = 0;
    marked_ = -1;
}

CommonNeighborSums CommonNeighborFinder::SumsAt(const PartEdgeGraph& graph, const EdgeStructureValues& lower,
                                                const std::vector<uint32_t>& side, int32_t e, int32_t u,
                                                int32_t v) {
    const std::vector<uint64_t>& t = lower.triangles;
    CommonNeighborSums sums;
    if (t[e] == 0) return sums;
    ForEachCommonNeighbor(graph, u, v, [&](int32_t h, int32_t uh, int32_t vh) {
        const uint64_t d = static_cast<uint64_t>(graph.Degree(h)), tu = t[uh], tv = t[vh];
        sums.s1 += lower.degreeSum[h];
        sums.square += d * d;
        sums.triangles += lower.nodeTriangles[h];
        sums.triangleProduct += tu * tv;
        sums.sideDeg += (tu + tv) * d;
        sums.sideCommonDeg += lower.commonDeg[uh] + lower.commonDeg[vh];
        sums.sideCycles += lower.cycles[uh] + lower.cycles[vh];
        sums.sideSquare += tu * tu + tv * tv;
        sums.sideCliques += lower.cliques[uh] + lower.cliques[vh];
        sums.sideOfSides += uint64_t{side[DirectionOf(vh, v, h)]} + side[DirectionOf(uh, u, h)];
        sums.sideOfSidesBack += uint64_t{side[DirectionOf(vh, h, v)]} + side[DirectionOf(uh, h, u)];
    });
    return sums;
}
