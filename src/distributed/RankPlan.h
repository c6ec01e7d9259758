// How a job of several processes (ranks) shares out one count: the
// colour-set parts (ColorSetParts.h) go to ranks by their guessed work, and
// the nodes to ranks in contiguous blocks, whose rows each rank keeps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "network/Network.h"

// partsOf[r]: the parts (indices into `work`) that rank r counts, in the
// order it counts them. The parts are handed out largest first, each to the
// rank with the least work so far, so each rank counts its own largest
// first and the last parts to finish are small ones.
std::vector<std::vector<int>> ShareOutParts(std::span<const double> work, int ranks);

// The first node of each rank's block, and the node count at the end
// (ranks + 1 entries, increasing): blocks of about equal weight, where a
// node weighs 1 and one more for every part that holds it (the rows a rank
// takes in, splits and writes).
std::vector<int64_t> NodeBlocks(std::span<const uint8_t> bits, std::span<const uint32_t> parts, int ranks);

// Everything of the plan that the ranks share, computed alike on each.
struct JobPlan {
    std::vector<uint8_t> bits;              // each node's colour bit
    std::vector<uint32_t> parts;            // PartsToCount: none without colour sets
    std::vector<std::vector<int>> partsOf;  // ShareOutParts, by PartWork
    std::vector<int64_t> blocks;            // NodeBlocks
};

JobPlan MakeJobPlan(const Network& network, int sizeLimit, int64_t colorSets, int ranks);
