// From counts by "every colour within q" to counts by "exactly colour set p":
// if W[q] sums X[p] over the sets p within q, then X[p] is the sum over q
// within p of (-1)^|p \ q| W[q] (Moebius inversion over subsets). Works in
// place on values indexed by colour-bit mask, modulo 2^64 (or 2^128 for
// 128-bit rows), which is exact whenever the results fit.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

using ColorSetValues = std::array<uint64_t, 32>;

// The inversion over the subsets of one mask of colour bits, as a fixed list
// of subtractions worked out once; entries outside those subsets are
// neither read nor written. Sets of more than `largest` colours are left
// out: their entries stay as they were, and no smaller set needs them.
class ExactColorSets {
public:
    explicit constexpr ExactColorSets(uint32_t present, int largest = 5) {
        for (uint32_t bit = 1; bit < 32; bit <<= 1) {
            if ((present & bit) == 0) continue;
            for (uint32_t q = 0; q < 32; ++q) {
                if ((q & ~present) != 0 || (q & bit) == 0 || std::popcount(q) > largest) continue;
                steps_[count_++] = {static_cast<uint8_t>(q), static_cast<uint8_t>(q ^ bit)};
            }
        }
    }

    constexpr void Apply(ColorSetValues& values) const {
        for (int k = 0; k < count_; ++k) values[steps_[k].to] -= values[steps_[k].from];
    }

    // The same on rows[q][i] for every i at once: one inversion per column.
    template <typename Int, size_t width>
    constexpr void ApplyToRows(std::array<std::array<Int, width>, 32>& rows) const {
        for (int k = 0; k < count_; ++k) {
            std::array<Int, width>& to = rows[steps_[k].to];
            const std::array<Int, width>& from = rows[steps_[k].from];
            for (size_t i = 0; i < width; ++i) to[i] -= from[i];
        }
    }

private:
    struct Step {
        uint8_t to;
        uint8_t from;
    };
    std::array<Step, 80> steps_{};  // five bits, sixteen sets holding each
    int count_ = 0;
};
