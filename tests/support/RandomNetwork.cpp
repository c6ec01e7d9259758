#include "support/RandomNetwork.h"

#include <array>
#include <numeric>
#include <sstream>
#include <vector>

namespace {

// A draw from 0..bound-1; the small bias of the modulo does not matter here.
int Below(std::mt19937_64& random, int bound) { return static_cast<int>(random() % static_cast<uint64_t>(bound)); }

bool Chance(std::mt19937_64& random, double probability) {
    return static_cast<double>(random() >> 11) * 0x1.0p-53 < probability;
}

template <typename T>
void Shuffle(std::mt19937_64& random, std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(random, static_cast<int>(i))]);
}

int32_t DrawColor(std::mt19937_64& random, const RandomNetworkShape& shape) {
    constexpr std::array<int32_t, 3> special = {0, 6, -1};
    if (Chance(random, shape.specialColors)) return special[Below(random, 3)];
    return 1 + Below(random, shape.maxColor);
}

}  // namespace

RandomNetworkShape RandomShape(std::mt19937_64& random, bool allowSpecialColors) {
    constexpr std::array<double, 7> densities = {0.05, 0.15, 0.3, 0.45, 0.6, 0.8, 1.0};
    RandomNetworkShape shape;
    shape.nodes = Below(random, 40) == 0 ? 0 : 1 + Below(random, 13);
    shape.density = densities[Below(random, static_cast<int>(densities.size()))];
    shape.hubs = Below(random, 4) == 0 ? 1 + Below(random, 2) : 0;
    shape.isolated = Below(random, 3) == 0 ? 1 + Below(random, 2) : 0;
    shape.maxColor = 1 + Below(random, 5);
    if (allowSpecialColors && Below(random, 3) == 0) shape.specialColors = Below(random, 8) == 0 ? 1.0 : 0.15;
    return shape;
}

SmallNetwork RandomNetwork(std::mt19937_64& random, const RandomNetworkShape& shape) {
    SmallNetwork network;
    const int n = shape.nodes;
    for (int i = 0; i < n; ++i) {
        network.names.push_back(std::string("v").append(std::to_string(i)));
        network.colors.push_back(DrawColor(random, shape));
    }
    // Roles by position, then the positions are shuffled into the node order.
    std::vector<int32_t> position(n);
    std::iota(position.begin(), position.end(), 0);
    Shuffle(random, position);
    auto isIsolated = [&](int i) { return i < shape.isolated; };
    auto isHub = [&](int i) { return i >= shape.isolated && i < shape.isolated + shape.hubs; };
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (isIsolated(i) || isIsolated(j)) continue;
            const double chance = (isHub(i) || isHub(j)) ? 0.9 : shape.density;
            if (!Chance(random, chance)) continue;
            const bool flip = Chance(random, 0.5);
            network.edges.emplace_back(position[flip ? j : i], position[flip ? i : j]);
        }
    }
    if (!network.edges.empty() && Chance(random, 0.2)) {
        network.edges.push_back(network.edges[Below(random, static_cast<int>(network.edges.size()))]);
    }
    if (n > 0 && Chance(random, 0.2)) {
        const int32_t v = Below(random, n);
        network.edges.emplace_back(v, v);
    }
    Shuffle(random, network.edges);
    return network;
}

std::string Describe(const RandomNetworkShape& shape) {
    std::ostringstream text;
    text << shape.nodes << " nodes, density " << shape.density << ", " << shape.hubs << " hubs, " << shape.isolated
         << " isolated, colours 1.." << shape.maxColor << ", special colour chance " << shape.specialColors;
    return text.str();
}

SmallNetwork ShuffleNodeOrder(std::mt19937_64& random, const SmallNetwork& network) {
    const int n = static_cast<int>(network.names.size());
    std::vector<int32_t> newIndex(n);
    std::iota(newIndex.begin(), newIndex.end(), 0);
    Shuffle(random, newIndex);
    SmallNetwork shuffled;
    shuffled.names.resize(n);
    shuffled.colors.resize(n);
    for (int i = 0; i < n; ++i) {
        shuffled.names[newIndex[i]] = network.names[i];
        shuffled.colors[newIndex[i]] = network.colors[i];
    }
    for (const auto& [s, t] : network.edges) shuffled.edges.emplace_back(newIndex[s], newIndex[t]);
    Shuffle(random, shuffled.edges);
    return shuffled;
}
