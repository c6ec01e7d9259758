// The edge orbits by formulas held against the reference enumeration, table
// byte for byte, on random networks of every shape and colour case (hubs
// and cliques in one colour class among them), narrow and wide, on one
// thread and several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/EdgeOrbits.h"
#include "counts/ColorSets.h"
#include "counts/CountTable.h"
#include "edges/EdgeEnumeration.h"
#include "edges/EdgeFormulas.h"
#include "edges/EdgeList.h"
#include "support/EdgeTables.h"
#include "support/RandomNetwork.h"
#include "support/TestNetwork.h"

namespace {

struct FormulaCase {
    int sizeLimit;
    int threads;
    CountWidth width;
};

constexpr FormulaCase kCases[] = {
    {3, 1, CountWidth::kNarrow}, {4, 1, CountWidth::kNarrow}, {5, 1, CountWidth::kNarrow},
    {4, 3, CountWidth::kNarrow}, {5, 3, CountWidth::kNarrow}, {3, 2, CountWidth::kWide},
    {5, 4, CountWidth::kWide},
};

CountSettings SettingsOf(const FormulaCase& c, int64_t colorSets) {
    CountSettings settings;
    settings.sizeLimit = c.sizeLimit;
    settings.colorSets = colorSets;
    settings.threads = c.threads;
    settings.fewerThreadsForLittleWork = false;  // every thread works, even on a few edges
    return settings;
}

// The first difference of two tables of one shape, in words; empty when they are the same.
std::string FirstDifference(const CountTable& got, const CountTable& want) {
    for (int64_t e = 0; e < want.Nodes(); ++e) {
        for (int32_t o = 0; o < want.Orbits(); ++o) {
            for (int64_t p = 0; p < want.ColorSets(); ++p) {
                if (got.At(e, o, p) != want.At(e, o, p)) {
                    return "edge " + std::to_string(e) + " orbit " + std::to_string(o) + " set " + std::to_string(p) +
                           ": " + std::to_string(static_cast<uint64_t>(got.At(e, o, p))) + " for " +
                           std::to_string(static_cast<uint64_t>(want.At(e, o, p)));
                }
            }
        }
    }
    const size_t bytes = static_cast<size_t>(want.Slots()) * static_cast<size_t>(want.Width());
    return std::memcmp(got.Bytes(), want.Bytes(), bytes) == 0 ? "" : "the bytes differ";
}

void ExpectSameAsEnumeration(const TestNetwork& test, const std::string& description) {
    const Network network = Read(test);
    const EdgeList edges = EdgesInRecordOrder(network, EdgeRecordsOf(test));
    const int64_t colorSets = ColorSetsOf(network);
    for (const FormulaCase& c : kCases) {
        const int32_t orbits = EdgeOrbitCountForSizeLimit(c.sizeLimit);
        const CountSettings settings = SettingsOf(c, colorSets);
        CountTable want(edges.Count(), orbits, colorSets, c.width);
        CountEdgeOrbitsBySets(network, edges, settings, want);
        CountTable got(edges.Count(), orbits, colorSets, c.width);
        CountEdgeOrbitsByFormulas(network, edges, settings, got);
        ASSERT_EQ(FirstDifference(got, want), "")
            << description << " -n " << c.sizeLimit << " -t " << c.threads << " width " << static_cast<int>(c.width);
    }
}

void ExpectSameAsEnumeration(const NetworkRecipe& recipe) {
    ExpectSameAsEnumeration(MakeRandomNetwork(recipe), Describe(recipe));
}

// Five cliques of 5 to 8 nodes, each in a colour of its own but for one node
// of the next colour, one node of each joined to a hub of colour 1, and a
// few edges between cliques: most triangles lie within one colour, so the
// copies that are plain counts are counted once for all colour sets
// (FiveNodeColorBins.h), beside the parts; the others carry two colours or
// more.
TestNetwork CliquesInOwnColors(uint64_t seed) {
    TestNetwork test;
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    const auto below = [&](uint64_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int32_t>((state >> 33) % n);
    };
    const auto addNode = [&](int32_t color) {
        std::string name = "n";  // appended: GCC 12 warns falsely (-Wrestrict) about "n" + std::to_string
        test.names.push_back(name += std::to_string(test.names.size()));
        test.colors.push_back(color);
        return static_cast<int32_t>(test.names.size() - 1);
    };
    const int32_t hub = addNode(1);
    for (int32_t color = 1; color <= 5; ++color) {
        const int32_t first = static_cast<int32_t>(test.names.size()), size = 5 + below(4);
        for (int32_t k = 0; k < size; ++k) addNode(k == 0 ? color % 5 + 1 : color);
        for (int32_t a = first; a < first + size; ++a) {
            for (int32_t b = a + 1; b < first + size; ++b) {
                if (below(8) != 0) test.edges.emplace_back(a, b);  // a few missing edges
            }
        }
        test.edges.emplace_back(hub, first + below(size));
    }
    const int32_t n = static_cast<int32_t>(test.names.size());
    for (int k = 0; k < 8; ++k) test.edges.emplace_back(below(n), below(n));
    return test;
}

// The mean over a network's triangles of the colour sets of five colours
// that hold one, 2^(5 - its colours): the binned passes run from 10 on.
double MeanPartsPerTriangle(const TestNetwork& test) {
    const size_t n = test.names.size();
    std::vector<std::vector<bool>> joined(n, std::vector<bool>(n, false));
    for (const auto& [a, b] : test.edges) {
        if (a != b) joined[a][b] = joined[b][a] = true;
    }
    int all = 0, parts = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b) {
            for (size_t c = b + 1; c < n && joined[a][b]; ++c) {
                if (!joined[a][c] || !joined[b][c]) continue;
                ++all;
                const int colors = 1 + (test.colors[b] != test.colors[a]) +
                                   (test.colors[c] != test.colors[a] && test.colors[c] != test.colors[b]);
                parts += 1 << (5 - colors);
            }
        }
    }
    return all == 0 ? 0 : static_cast<double>(parts) / all;
}

TEST(EdgeFormulas, AgreeWithTheEnumerationOnSmallRandomNetworks) {
    uint64_t seed = 1;
    for (const NetworkShape shape : kEveryShape) {
        for (const ColorCase colors : kEveryColorCase) {
            for (int round = 0; round < 3; ++round) ExpectSameAsEnumeration({shape, 4, 14, colors, seed++});
        }
    }
}

TEST(EdgeFormulas, AgreeWithTheEnumerationWhereCliquesHaveAColourEach) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const TestNetwork test = CliquesInOwnColors(seed);
        ASSERT_GE(MeanPartsPerTriangle(test), 10) << "seed " << seed;  // the passes by exact set run
        ExpectSameAsEnumeration(test, "cliques in own colours, seed " + std::to_string(seed));
    }
}

// The same with colour 5 on one node of no edges only: every set with 5
// allows exactly the edges of the set without it, so parts of equal size
// must still come after the parts of the sets that hold theirs, whose
// bins they read.
TEST(EdgeFormulas, AgreeWithTheEnumerationWhereAColourHasNoEdges) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        TestNetwork test = CliquesInOwnColors(seed);
        for (int32_t& color : test.colors) color = color == 5 ? 4 : color;
        test.names.push_back("alone");
        test.colors.push_back(5);
        ASSERT_GE(MeanPartsPerTriangle(test), 10) << "seed " << seed;
        ExpectSameAsEnumeration(test, "a colour without edges, seed " + std::to_string(seed));
    }
}

// One colour on every node, colour 3: the only colour set's counts are the
// exact ones, and they sit at its index (2) of every orbit of the full table.
TEST(EdgeFormulas, AgreeWithTheEnumerationWhereEveryNodeHasOneColourAboveOne) {
    uint64_t seed = 500;
    for (const NetworkShape shape : kEveryShape) {
        TestNetwork test = MakeRandomNetwork({shape, 6, 16, ColorCase::kOne, seed++});
        std::fill(test.colors.begin(), test.colors.end(), 3);
        ExpectSameAsEnumeration(test, "every node colour 3, seed " + std::to_string(seed));
    }
}

// Larger networks hold hubs, cliques and many four-cycles sharing edges.
TEST(EdgeFormulas, AgreeWithTheEnumerationOnLargerRandomNetworks) {
    uint64_t seed = 1000;
    for (const NetworkShape shape : kEveryShape) {
        for (const ColorCase colors :
             {ColorCase::kOne, ColorCase::kFive, ColorCase::kOutsideSets, ColorCase::kByDegree}) {
            const int most = shape == NetworkShape::kDense ? 22 : 60;
            ExpectSameAsEnumeration({shape, most / 2, most, colors, seed++});
        }
    }
}

}  // namespace
