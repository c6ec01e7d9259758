// Every node's neighbour list regrouped by the neighbours' colour class
// (class 0: no colour in 1..5; class c: colour c), built once per run, so that
// the part of the network a colour set allows is read off in time
// proportional to that part: a node's degree there is a sum of six group
// sizes, its neighbours the concatenation of the allowed groups.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "network/Network.h"
#include "orbits/FormulaWorkers.h"

class ColorGroupedNeighbors {
public:
    static constexpr int kClasses = 6;

    // colorBits[i]: node i's colour bit (2^(c-1) for colour c in 1..5, else 0).
    ColorGroupedNeighbors(const Network& network, std::span<const uint8_t> colorBits, FormulaWorkers& workers);

    int32_t Size() const { return static_cast<int32_t>(colorClass_.size()); }
    // The node's class: 0 without a colour in 1..5, else its colour.
    int ClassOf(int32_t node) const { return colorClass_[node]; }
    // The node's neighbours of class c, in the order of its neighbour list.
    std::span<const int32_t> Group(int32_t node, int c) const {
        const int64_t* at = &starts_[static_cast<size_t>(node) * (kClasses + 1) + c];
        return {targets_.data() + at[0], static_cast<size_t>(at[1] - at[0])};
    }
    int64_t GroupSize(int32_t node, int c) const {
        const int64_t* at = &starts_[static_cast<size_t>(node) * (kClasses + 1) + c];
        return at[1] - at[0];
    }

private:
    std::vector<uint8_t> colorClass_;
    std::vector<int64_t> starts_;  // per node, kClasses + 1 group boundaries
    std::vector<int32_t> targets_;
};

// The classes a colour set allows: class 0 always, class c when colour c is in it.
constexpr bool ClassAllowed(int c, uint32_t allowed) { return c == 0 || ((allowed >> (c - 1)) & 1) != 0; }
