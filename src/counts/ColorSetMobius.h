// From counts by "every colour within q" to counts by "exactly colour set p":
// if W[q] sums X[p] over the sets p within q, then X[p] is the sum over q
// within p of (-1)^|p \ q| W[q] (Moebius inversion over subsets). Works in
// place on values indexed by colour-bit mask, modulo 2^64 (or 2^128 for
// 128-bit rows), which is exact whenever the results fit.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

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

// One node's row from "every colour within q" to the stored layout, in
// place: before, counts[(q - 1) * orbits + o] holds orbit o within held set
// q (and uncolored[o], when given, within the empty set); after,
// counts[o * M + p - 1] holds orbit o of exactly colour set p, and the rest
// of the runs the held sets used is 0. bySet is the caller's scratch (one
// per worker); the entries no held set writes stay 0.
template <typename Store, size_t width>
void SplitRowByExactColorSets(Store* counts, const Store* uncolored, std::span<const uint32_t> held, int orbits,
                              int64_t M, const ExactColorSets& inversion,
                              std::array<std::array<Store, width>, 32>& bySet) {
    if (uncolored != nullptr) std::copy_n(uncolored, orbits, bySet[0].begin());
    for (uint32_t q : held) std::copy_n(counts + (q - 1) * orbits, orbits, bySet[q].begin());
    inversion.ApplyToRows(bySet);
    // The runs of the held sets lie in [0, orbits * highest held set).
    if (!held.empty()) std::fill_n(counts, static_cast<int64_t>(held.back()) * orbits, Store{0});
    for (int o = 0; o < orbits; ++o) {
        for (uint32_t p : held) counts[o * M + p - 1] = bySet[p][o];
    }
}
