// Inclusion-exclusion over colour sets: from counts by "colours within q"
// back to counts by "exactly the colours p".
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "counts/ColorSetMobius.h"

namespace {

bool Within(uint32_t inner, uint32_t outer) { return (inner & ~outer) == 0; }

TEST(ExactColorSets, RecoversExactCountsFromCountsWithinEachSet) {
    std::mt19937_64 random(11);
    for (uint32_t present : {0x1Fu, 0x1u, 0x0u, 0x15u, 0x1Eu, 0x7u}) {
        ColorSetValues exact{};
        for (uint32_t p = 0; p < 32; ++p) exact[p] = Within(p, present) ? random() % 5000 : 0;
        ColorSetValues within{};
        for (uint32_t q = 0; q < 32; ++q) {
            for (uint32_t p = 0; p < 32; ++p) within[q] += Within(p, q) && Within(q, present) ? exact[p] : 0;
        }
        ColorSetValues values = within;
        ExactColorSets(present).Apply(values);
        for (uint32_t p = 0; p < 32; ++p) {
            EXPECT_EQ(values[p], Within(p, present) ? exact[p] : within[p]) << "set " << p << " of " << present;
        }
    }
}

TEST(ExactColorSets, SetsUpToALargestSizeNeedOnlyTheSetsUpToThatSize) {
    std::mt19937_64 random(12);
    ColorSetValues exact{};
    for (uint32_t p = 0; p < 32; ++p) exact[p] = std::popcount(p) <= 2 ? random() % 100 : 0;
    ColorSetValues values{};  // counts within the sets of at most two colours; the rest unknown
    for (uint32_t q = 0; q < 32; ++q) {
        for (uint32_t p = 0; p < 32; ++p) values[q] += Within(p, q) ? exact[p] : 0;
        if (std::popcount(q) > 2) values[q] = 12345;
    }
    ExactColorSets(0x1F, 2).Apply(values);
    for (uint32_t p = 0; p < 32; ++p) {
        EXPECT_EQ(values[p], std::popcount(p) <= 2 ? exact[p] : 12345u) << "set " << p;
    }
}

TEST(ExactColorSets, OneColourLeavesItsCountAndRemovesTheUncolouredPart) {
    ColorSetValues values{};
    values[0] = 3;   // occurrences of uncoloured nodes only
    values[4] = 10;  // within {3}: those 3 and 7 that hold colour 3
    ExactColorSets(4).Apply(values);
    EXPECT_EQ(values[4], 7u);
    EXPECT_EQ(values[0], 3u);
}

}  // namespace
