// The containment matrix of the catalogue, checked by its properties and by
// a few entries worked out by hand.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "catalogue/SubgraphOrbitMatrix.h"
#include "support/NonInducedOracle.h"

namespace {

const OrbitMatrix kMatrix = DeriveSubgraphOrbits(5);

int Edges(int graphlet) {
    int ends = 0;
    for (uint8_t row : GraphletAdjacency(graphlet)) ends += std::popcount(row);
    return ends / 2;
}

int Nodes(int orbit) { return graphlets[ntype2gtype[orbit]].nodeCount; }

TEST(SubgraphOrbitMatrix, IsUnitriangularWithEntriesOnlyWhereACopyCanFit) {
    for (int o = 0; o < kOrbitCount; ++o) {
        EXPECT_EQ(kMatrix[o][o], 1) << "orbit " << o;
        for (int column = 0; column < kOrbitCount; ++column) {
            if (column == o || kMatrix[o][column] == 0) continue;
            const int g = ntype2gtype[o], h = ntype2gtype[column];
            EXPECT_LT(o, column) << "below the diagonal";
            EXPECT_EQ(Nodes(o), Nodes(column)) << o << " in " << column;
            EXPECT_LT(Edges(g), Edges(h)) << o << " in " << column << ": a copy needs fewer edges";
        }
    }
}

TEST(SubgraphOrbitMatrix, EveryNodeOfAGraphletLiesInAllOfItsSpanningCopies) {
    // A spanning copy holds every node, so the copies of g in h summed over
    // g's orbits are the same whichever node of h is fixed.
    for (int h = 0; h < kGraphletCount; ++h) {
        for (int g = 0; g < kGraphletCount; ++g) {
            int first = -1;
            for (int column = 0; column < kOrbitCount; ++column) {
                if (ntype2gtype[column] != h) continue;
                int copies = 0;
                for (int o = 0; o < kOrbitCount; ++o) copies += ntype2gtype[o] == g ? kMatrix[o][column] : 0;
                if (first < 0) first = copies;
                EXPECT_EQ(copies, first) << "graphlet " << g << " in graphlet " << h;
            }
        }
    }
}

struct Entry {
    int orbit;
    int within;
    int expected;
};

// Worked out by hand: in a triangle, a node ends two paths and is the middle
// of one; in the four-clique (orbit 14), a node ends 6 of the 12 four-node
// paths, is a leaf of 3 claws and the centre of 1, lies on all 3 four-cycles,
// is off the chord of 3 of the 6 diamonds; in the four-cycle (orbit 8) a node
// ends 2 of the 4 paths; in the diamond a node off the chord (12) ends 4 of
// the 6 paths and an end of the chord (13) is inside 4; in the five-clique (72) a node ends 24 of the 60
// five-node paths and is the centre of 1 four-leaf star.
constexpr Entry kHandEntries[] = {
    {1, 3, 2}, {2, 3, 1}, {4, 14, 6}, {5, 14, 6}, {6, 14, 3}, {7, 14, 1}, {8, 14, 3}, {12, 14, 3}, {13, 14, 3},
    {9, 14, 3}, {10, 14, 6}, {11, 14, 3}, {4, 8, 2}, {5, 8, 2}, {15, 72, 24}, {17, 72, 12}, {23, 72, 1},
    {22, 72, 4}, {34, 72, 12}, {4, 12, 4}, {5, 13, 4}, {0, 0, 1},
};

TEST(SubgraphOrbitMatrix, MatchesEntriesWorkedOutByHand) {
    for (const Entry& e : kHandEntries) EXPECT_EQ(kMatrix[e.orbit][e.within], e.expected) << e.orbit << " in " << e.within;
}

TEST(SubgraphOrbitMatrix, CompileTimeSizesAreTheTopCornerOfTheWholeMatrix) {
    for (int o = 0; o < kOrbitCount; ++o) {
        for (int column = 0; column < kOrbitCount; ++column) {
            EXPECT_EQ(subgraphOrbits<4>[o][column], column < 15 ? kMatrix[o][column] : 0);
            EXPECT_EQ(subgraphOrbits<3>[o][column], column < 4 ? kMatrix[o][column] : 0);
        }
    }
}

TEST(InducedFromNonInduced, UndoesTheMatrixEvenWhenProductsWrapAround) {
    std::mt19937_64 random(5);
    for (int round = 0; round < 50; ++round) {
        std::array<uint64_t, 15> induced{};
        for (uint64_t& value : induced) value = round % 2 ? random() : random() % 1000;
        std::array<uint64_t, 15> counts{};
        for (int o = 0; o < 15; ++o) {
            for (int column = 0; column < 15; ++column) counts[o] += uint64_t{kMatrix[o][column]} * induced[column];
        }
        InducedFromNonInduced<15>(counts);
        EXPECT_EQ(counts, induced);
    }
}

}  // namespace

namespace {

// A second derivation: brute force run on each graphlet alone counts its
// spanning copies of every other graphlet node by node.
TEST(SubgraphOrbitMatrix, MatchesTheBruteForceOnEachGraphletAlone) {
    const OrbitMatrixByBruteForce expected = SubgraphOrbitMatrixByBruteForce();
    for (int o = 0; o < kOrbitCount; ++o) {
        for (int column = 0; column < kOrbitCount; ++column) {
            EXPECT_EQ(kMatrix[o][column], expected[o][column]) << "orbit " << o << " within orbit " << column;
        }
    }
}

// The compile-time matrix of all orbits is the one Derive finds at run time.
TEST(SubgraphOrbitMatrix, CompileTimeFiveNodeTableMatchesTheSearch) {
    for (int o = 0; o < kOrbitCount; ++o) {
        for (int column = 0; column < kOrbitCount; ++column) {
            EXPECT_EQ(kSubgraphOrbitsAll[o][column], kMatrix[o][column]) << "orbit " << o << " within orbit " << column;
        }
    }
}

// Back substitution over all 73 orbits undoes the matrix; half the trials
// with most induced counts 0, whose columns it skips.
TEST(SubgraphOrbitMatrix, AllOrbitBackSubstitutionInvertsTheMatrix) {
    std::mt19937_64 random(5);
    for (int trial = 0; trial < 40; ++trial) {
        std::array<uint64_t, kOrbitCount> induced{}, counts{};
        for (uint64_t& value : induced) value = trial % 2 == 1 && random() % 4 != 0 ? 0 : random() % 1000;
        for (int o = 0; o < kOrbitCount; ++o) {
            for (int column = 0; column < kOrbitCount; ++column) counts[o] += kMatrix[o][column] * induced[column];
        }
        InducedFromNonInducedAllOrbits(counts);
        EXPECT_EQ(counts, induced);
    }
}

}  // namespace
