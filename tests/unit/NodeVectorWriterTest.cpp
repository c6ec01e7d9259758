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

}  // namespace
