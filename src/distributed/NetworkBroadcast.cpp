#include "distributed/NetworkBroadcast.h"

#include <cstdint>
#include <string>
#include <vector>

void BroadcastNetwork(const MpiJob& job, Network& network) {
    std::vector<int32_t> colors, degrees, targets;
    std::vector<uint32_t> nameLengths;
    std::vector<char> names;
    if (job.rank == 0) {
        for (const Node& node : network.nodes) {
            colors.push_back(node.color);
            degrees.push_back(static_cast<int32_t>(node.neighbors.size()));
            targets.insert(targets.end(), node.neighbors.begin(), node.neighbors.end());
            nameLengths.push_back(static_cast<uint32_t>(node.name.size()));
            names.insert(names.end(), node.name.begin(), node.name.end());
        }
    }
    BroadcastVector(colors);
    BroadcastVector(degrees);
    BroadcastVector(targets);
    BroadcastVector(nameLengths);
    BroadcastVector(names);
    if (job.rank == 0) return;
    network.nodes.resize(colors.size());
    size_t target = 0, name = 0;
    for (size_t v = 0; v < colors.size(); ++v) {
        Node& node = network.nodes[v];
        node.color = colors[v];
        node.neighbors.assign(targets.begin() + static_cast<int64_t>(target),
                              targets.begin() + static_cast<int64_t>(target + static_cast<size_t>(degrees[v])));
        target += static_cast<size_t>(degrees[v]);
        node.name.assign(names.data() + name, nameLengths[v]);
        name += nameLengths[v];
    }
}
