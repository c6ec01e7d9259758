// How a job of several processes (ranks) shares out one count: the
// colour-set parts (ColorSetParts.h) go to ranks by their guessed work, and
// the nodes to ranks in contiguous blocks, whose rows each rank keeps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// rounds[k][r]: the part (an index into `work`) that rank r counts in round
// k, or -1. Every rank counts at most one part a round, and the rounds end
// together, so the parts are handed out largest first, each to the rank
// with the least work so far, and each rank counts its own largest first:
// the parts of one round are then of about the same size.
std::vector<std::vector<int>> ShareOutParts(std::span<const double> work, int ranks);

// The first node of each rank's block, and the node count at the end
// (ranks + 1 entries, increasing): blocks of about equal weight, where a
// node weighs 1 and one more for every part that holds it (the rows a rank
// takes in, splits and writes).
std::vector<int64_t> NodeBlocks(std::span<const uint8_t> bits, std::span<const uint32_t> parts, int ranks);
