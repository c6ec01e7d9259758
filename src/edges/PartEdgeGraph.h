// The part of the network that one colour set allows, for counting edge
// orbits by formulas: the network's nodes numbered by decreasing degree (the
// ranks of DegreeOrder, so hubs come first), every node keeping its number,
// and the lists of the nodes in the part (ColorParts.h: their colour lies in
// the set, or they have none in 1..5) holding only their neighbours in the
// part; a node outside keeps an empty list. The part's edges are numbered
// by their lower end, then by their place in its list, so that walking each
// node's list above it meets them in order, and per-edge values kept by
// that number are read in order then; each knows its edge of the edge list
// (the count table's row). A build costs O(n + m) and reuses the room of the
// part before.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "edges/EdgeList.h"
#include "edges/RankedEdges.h"
#include "graph/CompactGraph.h"
#include "network/Network.h"

class PartEdgeGraph {
public:
    // Rebuilds this graph as the part of `ranked` that colour set `allowed` allows.
    void Build(const RankedEdges& ranked, uint32_t allowed);
    // Gives the memory of the room beyond this part, kept for the next one,
    // back to the system (UnusedRoom.h).
    void ReleaseUnusedRoom();

    int32_t Size() const { return graph_.NodeCount(); }
    int64_t Degree(int32_t v) const { return graph_.Degree(v); }
    int64_t EntryCount() const { return graph_.EntryCount(); }
    std::span<const int32_t> Neighbors(int32_t v) const { return graph_.Neighbors(v); }
    // The entry of v's first neighbour; its k-th neighbour is entry First(v) + k.
    int64_t First(int32_t v) const { return graph_.EntryOf(v); }
    // The neighbours numbered below v: a prefix of Neighbors(v).
    std::span<const int32_t> Earlier(int32_t v) const {
        return Neighbors(v).first(static_cast<size_t>(earlierCount_[v]));
    }
    int64_t EdgeCount() const { return static_cast<int64_t>(listEdge_.size()); }
    // The part's number of the edge that entry `entry` is an end of.
    int32_t EdgeAt(int64_t entry) const { return edgeAt_[entry]; }
    // The edge list's number of the part's edge `edge`.
    int32_t ListEdgeOf(int32_t edge) const { return listEdge_[edge]; }
    // The ends of the part's edge `edge`, the lower first.
    std::pair<int32_t, int32_t> EndsOf(int32_t edge) const { return ends_[edge]; }

private:
    // Numbers the edges from their lower ends, each entry towards a lower
    // neighbour taking the number its reverse got (the lower neighbours of a
    // node come in increasing order, as the nodes are walked).
    void NumberEdges();

    CompactGraph graph_;
    std::vector<int32_t> edgeAt_;        // by entry
    std::vector<int32_t> listEdge_;      // by the part's edge
    std::vector<std::pair<int32_t, int32_t>> ends_;  // by the part's edge
    std::vector<int32_t> earlierCount_;  // by node
};
