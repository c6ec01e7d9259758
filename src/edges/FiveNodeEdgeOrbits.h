// The induced counts of the five-node edge orbits (12..67) at one edge uv,
// from the values of EdgeStructures.h and FiveNodeEdgeStructures.h and the
// sums over the edge's common neighbours (CommonNeighborSums.h): each
// orbit's cheap count in closed form (the table in FiveNodeEdgeOrbits.cpp,
// patterns in FiveNodeEdgePatterns.h) less its lower terms and divided by
// its stabilizer, or its direct count, gives the non-induced counts; back
// substitution through the five-node containment matrix gives the induced
// ones. The divisions by the stabilizers need every cheap count exact, not
// modulo the width: each is below 16 D^3 for D the largest degree, so Int is
// 64 bits while D is at most kLargestNarrowFiveNodeDegree and 128 bits
// beyond (or for a wide table).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "counts/CountTable.h"
#include "edges/CommonNeighborSums.h"
#include "edges/EdgeStructures.h"
#include "edges/FiveNodeEdgePatterns.h"
#include "edges/FiveNodeEdgeStructures.h"

inline constexpr int64_t kLargestNarrowFiveNodeDegree = int64_t{1} << 18;

// Edges are counted in blocks of kBatchEdges, so that every derived term is
// applied to a whole block in one loop: by orbit - 12 (or by orbit, for the
// lower counts) and place in the block.
inline constexpr int kBatchEdges = 16;
template <typename Int, int rows>
using EdgeBatch = std::array<std::array<Int, kBatchEdges>, rows>;

// One edge of a part: its ends and its number.
struct PartEdge {
    int32_t u, v, e;
};

// The induced counts of orbits 12..67 at the edges of `edges` (at most
// kBatchEdges) of a part whose values are `lower` and `five`, with the sums
// over their common neighbours in `common` (one an edge), given the
// non-induced counts of orbits 0..11 there (0 past the edges); Int is
// uint64_t or WideCount. The places past the edges hold nothing of use.
template <typename Int>
void InducedFiveNodeEdgeOrbits(const EdgeStructureValues& lower, const FiveNodeEdgeValues& five,
                               std::span<const PartEdge> edges, std::span<const CommonNeighborSums> common,
                               const EdgeBatch<Int, kLowerEdgeOrbits>& lowerNonInduced,
                               EdgeBatch<Int, kFiveNodeEdgeOrbits>& counts);
