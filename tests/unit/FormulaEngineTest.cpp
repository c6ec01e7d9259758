// The formulas engine against the walk engine: the whole node vector file,
// byte for byte, on seeded random networks with every kind of colouring and
// on small real networks, for size limits 2 to 4 and several thread counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "network/ColorReader.h"
#include "network/GwReader.h"
#include "orbits/Catalogue.h"
#include "orbits/FormulaEngine.h"
#include "support/FormulaTestNetworks.h"

namespace {

TEST(FormulaEngine, WritesTheWalkEnginesFileOnRandomNetworks) {
    constexpr TestShape kShapes[] = {TestShape::kSparse, TestShape::kDense, TestShape::kHubs,
                                     TestShape::kPreferential};
    constexpr TestColors kColors[] = {TestColors::kOne, TestColors::kThree, TestColors::kFive,
                                      TestColors::kWithUncolored};
    for (TestShape shape : kShapes) {
        for (TestColors colors : kColors) {
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                const int nodes = shape == TestShape::kDense ? 6 + static_cast<int>(seed * 2) : 10 + static_cast<int>(seed * 5);
                const TestNetworkSpec spec{shape, colors, nodes, 1000 + seed};
                const Network network = MakeTestNetwork(spec);
                for (int sizeLimit = 2; sizeLimit <= 4; ++sizeLimit) {
                    const int threads = 1 + static_cast<int>((seed + sizeLimit) % 3);
                    ASSERT_EQ(NodeVectorsBy(network, "formulas", sizeLimit, threads),
                              NodeVectorsBy(network, "walks", sizeLimit, 1))
                        << Describe(spec) << ", size limit " << sizeLimit << ", " << threads << " threads";
                }
            }
        }
    }
}

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(COLORBITS_FIXTURES) + "/real/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

TEST(FormulaEngine, WritesTheWalkEnginesFileOnRealNetworks) {
    constexpr const char* kNetworks[] = {"karate", "lesmis", "adjnoun", "football", "celegansneural", "netscience"};
    for (const char* name : kNetworks) {
        for (const char* colors : {".colors", ".deg5.colors"}) {
            Network network = ParseNetwork(ReadFixture(std::string(name) + ".gw"), "net.gw");
            ParseColors(ReadFixture(std::string(name) + colors), "net.gw", "net.colors", network);
            // With five colours on four workers, however small the network.
            FormulaEngine sharedOut(1);
            const std::string formulas = colors[1] == 'c' ? NodeVectorsBy(network, "formulas", 4, 1)
                                                          : NodeVectorsBy(network, sharedOut, 4, 4);
            EXPECT_EQ(formulas, NodeVectorsBy(network, "walks", 4, 1)) << name << colors;
        }
    }
}

// The same counts whatever the number of workers, on networks large enough
// that every pass is shared out (the walk engine would take too long here).
TEST(FormulaEngine, GivesTheSameCountsOnEveryNumberOfWorkers) {
    for (TestColors colors : {TestColors::kOne, TestColors::kFive, TestColors::kWithUncolored}) {
        const TestNetworkSpec spec{TestShape::kHubs, colors, 3000, 77};
        const Network network = MakeTestNetwork(spec);
        std::vector<uint64_t> reference;
        for (int threads : {1, 2, 5}) {
            Network copy = network;
            FormulaEngine sharedOut(1);
            CountWith(copy, sharedOut, 4, threads);
            std::vector<uint64_t> all;
            for (const Node& node : copy.nodes) all.insert(all.end(), node.counts.begin(), node.counts.end());
            if (threads == 1) reference = all;
            EXPECT_EQ(all, reference) << Describe(spec) << ", " << threads << " workers";
        }
    }
}

TEST(FormulaEngine, CountsNothingWhenNoNodeHasAColourInOneToFive) {
    Network network = MakeTestNetwork({TestShape::kDense, TestColors::kOne, 12, 3});
    for (size_t i = 0; i < network.nodes.size(); ++i) network.nodes[i].color = i % 2 ? 6 : 0;
    CountWith(network, "formulas", 4, 2);
    for (const Node& node : network.nodes) {
        ASSERT_EQ(node.counts.size(), 15u * 63u);
        for (uint64_t count : node.counts) ASSERT_EQ(count, 0u) << node.name;
    }
}

TEST(FormulaEngine, HandsSizeLimitFiveToTheWalkEngine) {
    const Network network = MakeTestNetwork({TestShape::kHubs, TestColors::kThree, 14, 9});
    EXPECT_EQ(NodeVectorsBy(network, "formulas", 5, 2), NodeVectorsBy(network, "walks", 5, 1));
    EXPECT_EQ(CreateEngine("formulas")->LargestSize(), 4);
    EXPECT_EQ(CreateEngine("walks")->LargestSize(), 5);
}

TEST(DefaultEngineName, IsTheFormulasEngineUpToFourNodes) {
    const Network network;
    for (int sizeLimit = 2; sizeLimit <= 5; ++sizeLimit) {
        CountSettings settings;
        settings.sizeLimit = sizeLimit;
        EXPECT_EQ(DefaultEngineName(network, settings), sizeLimit <= 4 ? "formulas" : "walks");
    }
}

}  // namespace
