// What the five-node edge-orbit counts read, for one part (PartEdgeGraph),
// beside the values of EdgeStructures.h, which must be counted first, for
// size limit 5 (it leaves the four-cycles per edge to these passes).
// Notation: d degree, s1 degree sum, t(x,y) the
// triangles on an edge, t(x) those at a node, cd(x,y) the sum of d(h) over
// the common neighbours h of an edge, c4e and k4e the four-cycles and
// four-cliques on an edge; "h" below runs over the common neighbours of u
// and v, and a value "u->v" is kept per direction of the edge.
//   by node x    walks3 = sum of s1 over N(x), squareSum = sum of d^2 over
//                N(x), triangleSum = sum of t(y) over N(x), edgeTriDeg =
//                sum of t(x,y) d(y), edgeTri2 = sum of t(x,y)^2, opposite =
//                sum of t(y,z) over the triangles xyz, cliques, cycles
//   by edge      over the four-cycles u-v-c-w through the edge,
//                cycleOpposite = sum of t(c,w); over the four-cliques uvxy,
//                cliqueDeg = sum of d(x) + d(y), cliqueOpposite = sum of
//                t(x,y)
//   by direction side(u->v) = sum of t(v,h) over h; and summed over the two
//                directions u->v and v->u of the edge: over the four-cycles
//                u-v-c-w, cycleDeg = sum of d(c), cycleTri = of t(v,c); over
//                the four-cliques uvxy, cliqueTri = sum of t(v,x) + t(v,y)
//   direct counts of copies through the edge (FiveNodeEdgePatterns.h): the
//                five-cycles, K2,3s, the K2,3s with a joined triple pair by
//                the edge's place, wheels by rim and spoke, five-cliques
//                less an edge by the edge's place, five-cliques
// How each is found is said at its pass. Values are kept by the part's edge
// number (PartEdgeGraph; by 2 e + [u > v] for a direction u->v of edge e).
// The sums over an edge's common neighbours are found at the edge itself
// when its counts are made (CommonNeighborSums.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "edges/CommonNeighborSums.h"
#include "edges/EdgeStructures.h"
#include "edges/KeptWorkerMarks.h"
#include "edges/PartEdgeGraph.h"
#include "util/WorkerTeam.h"

// A node's sums, together (the counts of an edge read both ends' at once);
// degree, degreeSum and triangles repeat EdgeStructures.h's.
struct FiveNodeSums {
    uint64_t degree, degreeSum, triangles, walks3, squareSum, triangleSum, edgeTriDeg, edgeTri2, opposite, cliques,
        cycles;
};

namespace five_node_edges {
struct FiveMarks;  // FiveNodePasses.h
}

struct FiveNodeEdgeValues {
    std::vector<FiveNodeSums> nodes;
    // by edge
    std::vector<uint64_t> cycleOpposite, cliqueDeg, cliqueOpposite;
    std::vector<uint64_t> fiveCycles;
    std::vector<uint64_t> k23, joinedLone, joinedPairSides, joinedPair;  // orbits 42, 56, 57, 58
    std::vector<uint64_t> wheelRims2, wheelSpokes;                       // 63 (twice), 64
    std::vector<uint64_t> nearCliqueOuter2, nearCliqueInner, fiveCliques;  // 65 (twice), 66, 67
    // summed over both directions
    std::vector<uint64_t> cycleDeg, cycleTri, cliqueTri;
    // By direction; at most twice the edges among v's neighbours, so below
    // 2^32 (a part has fewer than 2^31 edges).
    std::vector<uint32_t> side;
    std::shared_ptr<KeptWorkerMarks<five_node_edges::FiveMarks>> marks;  // the passes' marks (KeptWorkerMarks.h)
};

// Every value above kept by edge, for the passes that size and clear them.
std::array<std::vector<uint64_t>*, 16> FiveNodeValuesByEdge(FiveNodeEdgeValues& values);

// The index of the direction u->v of edge e.
inline int64_t DirectionOf(int32_t e, int32_t u, int32_t v) { return 2 * int64_t{e} + (u > v ? 1 : 0); }

// Counts everything above for `graph`, whose EdgeStructures.h values are
// `lower` (counted for size limit 5: the four-cycles per edge are counted
// here, into `lower`, with the sums over them); `values` is sized for the
// graph and reused for the next part. With `leaveBinnedOut`, the values
// that FiveNodeColorBins.h counts for every colour set at once (k23,
// joinedLone .. fiveCliques) are left 0.
void CountFiveNodeEdgeStructures(const PartEdgeGraph& graph, EdgeStructureValues& lower, WorkerTeam& workers,
                                 FiveNodeEdgeValues& values, bool leaveBinnedOut = false);
