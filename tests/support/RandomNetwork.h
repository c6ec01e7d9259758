// Seeded random small networks for agreement and invariant tests: varied node
// counts and densities, hubs, isolated nodes, shuffled edge records with the
// odd self loop and repeated record, and colours from 1..maxColor, optionally
// mixed with the colours 0, 6 and -1 that take part in no colour set. Uses
// only the raw output of std::mt19937_64, so a seed gives the same network on
// every platform.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "support/SmallNetwork.h"

struct RandomNetworkShape {
    int nodes = 8;
    double density = 0.3;        // chance that two ordinary nodes are joined
    int hubs = 0;                // nodes joined to almost every other node
    int isolated = 0;            // nodes without any edge
    int maxColor = 1;            // ordinary colours are drawn from 1..maxColor (1..5)
    double specialColors = 0.0;  // chance that a node takes 0, 6 or -1 instead
};

// A shape drawn from the generator: 0..13 nodes, any of the above varied.
RandomNetworkShape RandomShape(std::mt19937_64& random, bool allowSpecialColors);

SmallNetwork RandomNetwork(std::mt19937_64& random, const RandomNetworkShape& shape);

// Describes the shape in one line, for failure messages.
std::string Describe(const RandomNetworkShape& shape);

// The same network with its nodes listed in another order (names, edges and
// colours follow the nodes) and its edge records shuffled.
SmallNetwork ShuffleNodeOrder(std::mt19937_64& random, const SmallNetwork& network);
