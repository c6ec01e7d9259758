// The network as read: the node table and the lookup from name to node index.
// Simple and undirected: every neighbour list holds each neighbour once and
// never the node itself, and u is in v's list exactly when v is in u's.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/Node.h"

struct Network {
    std::vector<Node> nodes;
    // Name to node index; of two nodes with one name, the later one wins.
    std::unordered_map<std::string, int32_t> nodeIndex;

    int32_t Size() const { return static_cast<int32_t>(nodes.size()); }
};
