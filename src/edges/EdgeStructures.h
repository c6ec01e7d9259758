// What the closed forms of the three- and four-node edge orbits read, for one
// part (PartEdgeGraph): per node its degree sum and triangles, per edge uv
//   triangles  t(u,v): the common neighbours of u and v,
//   commonDeg  the sum of d(h) over those common neighbours h,
//   sides      the sum of t(u,h) + t(v,h) - 2 over them,
//   cycles     the four-cycles through uv,
//   cliques    the four-cliques holding uv,
// all within the part. Every triangle is met once, from its highest-numbered
// node (the lowest degree: its two earlier neighbours are found among the
// earlier neighbours of the middle one), every four-clique once, from the
// triangle of its three highest nodes, and every four-cycle once, from its
// lowest-numbered node x as a pair of two-step paths x-u-w with u and w above
// x ending at the same w. Nodes are handed to the workers; an edge may take
// shares from several at once, so with more than one worker the per-edge
// adds go through WorkerAdds. Values are kept by the part's edge number (PartEdgeGraph).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "edges/KeptWorkerMarks.h"
#include "edges/PartEdgeGraph.h"
#include "edges/WorkerAdds.h"
#include "util/WorkerTeam.h"

namespace edge_structures {
struct Marks;  // EdgeStructures.cpp
}

struct EdgeStructureValues {
    std::vector<uint64_t> triangles, commonDeg, sides, cycles, cliques;  // by edge
    std::vector<uint64_t> degreeSum, nodeTriangles;                      // by node
    WorkerAddRoom addRoom;  // the workers' copies for the passes' adds, here and in the five-node passes
    std::shared_ptr<KeptWorkerMarks<edge_structures::Marks>> marks;  // the passes' marks (KeptWorkerMarks.h)
};

// Counts everything above for `graph`; `sizeLimit` 3 needs only the
// triangles, and at 5 the four-cycles are left to the five-node passes
// (FiveNodeEdgeStructures.h), which count them with sums of their own.
// `values` is sized for the graph and reused for the next part.
void CountEdgeStructures(const PartEdgeGraph& graph, int sizeLimit, WorkerTeam& workers, EdgeStructureValues& values);
