#include <gtest/gtest.h>

#include "output/NodeVectorWriter.h"

namespace {

Node MakeNode(std::string name, std::vector<uint64_t> counts) {
    Node node;
    node.name = std::move(name);
    node.counts = std::move(counts);
    return node;
}

TEST(FormatNodeVectors, DividesEachCountByItsGraphletsOvercount) {
    Network network;
    // limit 3 (orbits 0..3), M = 1: divisors 1, 2, 2, 6.
    network.nodes.push_back(MakeNode("first", {3, 5, 4, 6}));
    network.nodes.push_back(MakeNode("", {0, 1, 0, uint64_t{6} << 32}));
    EXPECT_EQ(FormatNodeVectors(network, 4, 1), "first\t3\t2\t2\t1\n\t0\t0\t0\t4294967296\n");
}

TEST(FormatNodeVectors, WritesOrbitMajorWithEveryColourSet) {
    Network network;
    network.nodes.push_back(MakeNode("v", {1, 2, 3}));  // orbit 0, colour sets 0..2
    EXPECT_EQ(FormatNodeVectors(network, 1, 3), "v\t1\t2\t3\n");
    network.nodes[0].counts.clear();
    EXPECT_EQ(FormatNodeVectors(network, 73, 0), "v\n");
    network.nodes.clear();
    EXPECT_EQ(FormatNodeVectors(network, 73, 31), "");
}

TEST(FormatNodeVectors, ThreadsWriteTheSameTextInNodeOrder) {
    // Enough nodes for several blocks of lines; counts of every size, most of them 0.
    Network network;
    uint64_t seed = 1;
    for (int v = 0; v < 3000; ++v) {
        std::vector<uint64_t> counts(15 * 31);
        for (uint64_t& count : counts) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            count = (seed >> 60) < 12 ? 0 : seed >> (seed >> 58);
        }
        network.nodes.push_back(MakeNode(std::to_string(v), std::move(counts)));
    }
    const std::string sequential = FormatNodeVectors(network, 15, 31);
    EXPECT_EQ(FormatNodeVectors(network, 15, 31, 4), sequential);
    EXPECT_EQ(FormatNodeVectors(network, 15, 31, 64), sequential);
}

}  // namespace
