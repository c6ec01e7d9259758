// The reference engine. From every node w1 it follows neighbour lists to
// walks w1-w2-... of up to five distinct nodes, tells from adjacency tests
// which graphlet the walk's nodes induce and each node's orbit, and adds 1 at
// that orbit and the walk's colour set. Graphlets of 2..4 nodes and the three
// five-node graphlets without a path through all nodes (four-leaf star,
// spider, twin-pendant triangle) are fixed patterns of walk positions; every
// other five-node graphlet is a walk along a path, classified by the tables
// of FivePathTables.h. Every occurrence is reached by exactly overcount[g]
// walks, each adding 1 to every node at the same orbit and colour set, so
// dividing by the overcount when writing is exact. Cost: every walk of up to
// five nodes, one thread, and n * (n/8 + 4) bytes of adjacency rows.
#pragma once

#include "orbits/AdjacencyRows.h"
#include "orbits/CountingEngine.h"

class WalkEngine : public CountingEngine {
public:
    static constexpr std::string_view kName = "walks";
    std::string_view Name() const override { return kName; }
    void Count(Network& network, const CountSettings& settings) override;
};

// Adds the walk counts of every graphlet of 2..sizeLimit nodes to the counts.
void EnumerateWalks(Network& network, const AdjacencyRows& adjacency, int32_t L, int64_t M, int sizeLimit);
