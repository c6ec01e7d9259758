// The edge list in record order, and every edge engine (EdgeEngineNames)
// held against the brute-force edge counter on random networks of every
// shape and colour case (hubs and cliques in one colour class among them),
// at every size limit, narrow and wide, compact and full, on one thread and
// several: the edges' differential table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/EdgeOrbits.h"
#include "counts/ColorSets.h"
#include "counts/CountTable.h"
#include "edges/EdgeEngines.h"
#include "edges/EdgeList.h"
#include "support/BruteForceEdgeCounter.h"
#include "support/EdgeTables.h"
#include "support/RandomNetwork.h"
#include "support/TestNetwork.h"

namespace {

// Each edge at its first record, in that record's direction: with repeated
// records and without, and with lists that do not follow the records (a
// network made some other way).
TEST(EdgeList, TakesEachEdgeAtItsFirstRecordInThatRecordsDirection) {
    struct Case {
        const char* records;
        bool reversedLists;
        std::vector<EdgeRecord> expected;
    };
    const Case cases[] = {
        {"cb bc ab ba dc bc", false, {{2, 1}, {0, 1}, {3, 2}}},
        {"cb ab dc", false, {{2, 1}, {0, 1}, {3, 2}}},
        {"cb bc ab ba dc bc", true, {{2, 1}, {0, 1}, {3, 2}}},
        {"cb ab dc", true, {{2, 1}, {0, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        TestNetwork network = LetterNetwork("abcd", c.records);
        network.edges.emplace_back(3, 3);  // a self loop adds no edge
        Network read = Read(network);
        for (Node& node : read.nodes) {
            if (c.reversedLists) std::reverse(node.neighbors.begin(), node.neighbors.end());
        }
        const EdgeList edges = EdgesInRecordOrder(read, EdgeRecordsOf(network));
        EXPECT_EQ(edges.ends, c.expected) << c.records << (c.reversedLists ? ", lists reversed" : "");
    }
}

struct EdgeCase {
    int sizeLimit;
    int threads;
    CountWidth width;
    bool compact;  // the run's table, by edge class; else full rows
};

constexpr EdgeCase kCases[] = {
    {3, 1, CountWidth::kNarrow, true}, {4, 1, CountWidth::kNarrow, true}, {5, 1, CountWidth::kNarrow, true},
    {5, 3, CountWidth::kNarrow, true}, {4, 2, CountWidth::kWide, true},   {5, 4, CountWidth::kWide, true},
    {5, 1, CountWidth::kNarrow, false}, {3, 2, CountWidth::kWide, false},
};

void ExpectAgreesWithTheBruteForce(std::string_view engine) {
    uint64_t seed = 1;
    for (const NetworkShape shape : kEveryShape) {
        for (const ColorCase colors : kEveryColorCase) {
            const TestNetwork test = MakeRandomNetwork({shape, 4, 11, colors, seed++});
            const Network network = Read(test);
            const EdgeList edges = EdgesInRecordOrder(network, EdgeRecordsOf(test));
            const int64_t colorSets = ColorSetsOf(network);
            for (const EdgeCase& c : kCases) {
                const int32_t orbits = EdgeOrbitCountForSizeLimit(c.sizeLimit);
                CountTable table = EdgeTableFor(network, edges, orbits, colorSets, c.width, c.compact);
                CountSettings settings;
                settings.sizeLimit = c.sizeLimit;
                settings.colorSets = colorSets;
                settings.threads = c.threads;
                CountEdgeOrbits(engine, network, edges, settings, table);
                const EdgeOrbitCounts expected = CountEdgeOrbitsByBruteForce(network, c.sizeLimit);
                ASSERT_EQ(static_cast<size_t>(edges.Count()), expected.edges.size());
                for (int64_t e = 0; e < edges.Count(); ++e) {
                    const auto [u, v] = edges.ends[e];
                    const std::pair<int32_t, int32_t> key{std::min(u, v), std::max(u, v)};
                    const size_t at = static_cast<size_t>(
                        std::lower_bound(expected.edges.begin(), expected.edges.end(), key) - expected.edges.begin());
                    ASSERT_LT(at, expected.edges.size());
                    for (int o = 0; o < orbits; ++o) {
                        for (int64_t p = 0; p < colorSets; ++p) {
                            const uint64_t want = p < EdgeOrbitCounts::kColorSets
                                                      ? expected.At(at, o, static_cast<int>(p))
                                                      : 0;
                            ASSERT_EQ(table.At(e, o, p), want)
                                << engine << ", seed " << seed - 1 << " -n " << c.sizeLimit << " -t " << c.threads << " edge "
                                << u << "-" << v << " orbit " << o << " set " << p;
                        }
                    }
                }
            }
        }
    }
}

TEST(EdgeEngines, AgreeWithTheBruteForceOnRandomNetworks) {
    for (const std::string_view engine : EdgeEngineNames()) ExpectAgreesWithTheBruteForce(engine);
}

}  // namespace
