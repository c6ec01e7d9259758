// Seeded random networks written as the text of a GW file and a colour
// file, for tests that run the readers and the engines on many shapes:
// sparse to dense, with hubs, grown by preferential attachment, with
// isolated nodes; the GW text repeats edges
// (in either direction), holds self loops and spreads records over lines;
// the colour file uses 1..5 colours, sometimes 0, 6 or -1, extra names and
// repeated entries, and always colours every node.
#pragma once

#include <cstdint>
#include <random>
#include <string>

struct RandomInput {
    std::string description;  // shape and parameters, for failure messages
    std::string network;      // GW text
    std::string colors;       // colour file text
};

enum class NetworkShape { kSparse, kDense, kHubs, kForest, kPreferential };

// One random input of the given shape: minNodes..maxNodes nodes joined by
// edges, and sometimes a few isolated nodes beside them; the colours are
// 1..highestColor, or 1..L for a random L when highestColor is 0.
RandomInput MakeRandomInput(std::mt19937_64& random, NetworkShape shape, int maxNodes, int minNodes = 0,
                            int highestColor = 0);
