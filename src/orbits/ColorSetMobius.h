// From counts by "every colour within q" to counts by "exactly colour set p":
// if W[q] sums X[p] over the sets p within q, then X[p] is the sum over q
// within p of (-1)^|p \ q| W[q] (Moebius inversion over subsets). Works in
// place on values indexed by colour-bit mask, modulo 2^64, which is exact
// whenever the results fit.
#pragma once

#include <array>
#include <cstdint>

using ColorSetValues = std::array<uint64_t, 32>;

// Inverts over the subsets of `present` (a mask of colour bits); the entries
// outside those subsets are neither read nor written.
constexpr void ExactColorSets(ColorSetValues& values, uint32_t present) {
    for (uint32_t bit = 1; bit < 32; bit <<= 1) {
        if ((present & bit) == 0) continue;
        for (uint32_t q = present;; q = (q - 1) & present) {
            if (q & bit) values[q] -= values[q ^ bit];
            if (q == 0) break;
        }
    }
}
