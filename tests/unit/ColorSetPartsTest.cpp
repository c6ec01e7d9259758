// Counting part by part (one network of one colour per colour set, put
// together by the inversion over subsets) against each engine's own count
// of the whole network, and the plan that shares parts and nodes out over
// ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "distributed/ColorSetParts.h"
#include "distributed/RankPlan.h"
#include "engines/CountingEngine.h"
#include "output/NodeVectorWriter.h"
#include "support/CountingRun.h"
#include "support/RandomNetwork.h"

namespace {

std::string CountedByParts(std::string_view engineName, const Counted& whole, const CountOptions& options) {
    CountTable table(whole.network.Size(), whole.orbits, whole.colorSets, options.width);
    if (whole.colorSets > 0) CountByParts(whole.network, SettingsFor(whole, options), *CreateEngine(engineName), table);
    return FormatNodeVectors(whole.network, table);
}

TEST(ColorSetParts, PartByPartGivesEveryEnginesBytes) {
    uint64_t seed = 1;
    for (NetworkShape shape : kEveryShape) {
        for (ColorCase colors : kEveryColorCase) {
            const NetworkRecipe recipe{.shape = shape, .minNodes = 6, .maxNodes = 14, .colors = colors, .seed = seed++};
            const Network network = Read(MakeRandomNetwork(recipe));
            for (int sizeLimit = 2; sizeLimit <= 5; ++sizeLimit) {
                for (std::string_view engine : EngineNames()) {
                    const CountOptions options{.sizeLimit = sizeLimit, .threads = 1 + sizeLimit % 2};
                    const Counted whole = CountWith(engine, network, options);
                    ASSERT_EQ(CountedByParts(engine, whole, options), whole.Text())
                        << engine << " on " << Describe(recipe) << ", limit " << sizeLimit;
                }
            }
        }
    }
}

TEST(ColorSetParts, WideTablesAndArithmetic) {
    const Network network = Read(MakeRandomNetwork(
        {.shape = NetworkShape::kDense, .minNodes = 9, .maxNodes = 12, .colors = ColorCase::kByDegree, .seed = 77}));
    const CountOptions options{.sizeLimit = 5, .threads = 2, .width = CountWidth::kWide, .wideArithmetic = true};
    const Counted whole = CountWith("formulas", network, options);
    EXPECT_EQ(CountedByParts("formulas", whole, options), whole.Text());
}

TEST(ColorSetParts, PartsHoldTheUncoloredNodesAndNoSetAboveTheSizeLimit) {
    // Colours 1, 2, 4 present; colour 0 and 6 join no set.
    const std::vector<uint8_t> bits = {1, 2, 8, 0, 1, 0};
    EXPECT_EQ(PartsToCount(bits, 5), (std::vector<uint32_t>{0, 1, 2, 3, 8, 9, 10, 11}));
    EXPECT_EQ(PartsToCount(bits, 2), (std::vector<uint32_t>{0, 1, 2, 3, 8, 9, 10}));
    EXPECT_EQ(PartMembers(bits, 0), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(PartMembers(bits, 9), (std::vector<int32_t>{0, 2, 3, 4, 5}));
    const std::vector<uint8_t> colored = {1, 2};
    EXPECT_EQ(PartsToCount(colored, 5), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RankPlan, HandedOutLoadsLevelTheRanksBelowTheLargestFirstParts) {
    struct Case {
        std::vector<double> work;
        int ranks;
        std::vector<double> loads;
    };
    const Case cases[] = {
        {{5, 4, 3, 3, 3}, 2, {9, 9}},
        {{10, 1, 1, 1, 1}, 3, {10, 2, 2}},  // the first part alone is above the level
        {{1, 1, 1, 1, 1, 1, 1, 1}, 4, {2, 2, 2, 2}},
        {{7}, 3, {7, 0, 0}},  // more ranks than parts
        {{}, 2, {0, 0}},
        {{2, 9, 4, 4, 1, 6}, 1, {26}},
    };
    for (const Case& c : cases) {
        const std::vector<double> loads = HandedOutLoads(c.work, c.ranks);
        ASSERT_EQ(loads.size(), c.loads.size());
        for (size_t r = 0; r < loads.size(); ++r) EXPECT_NEAR(loads[r], c.loads[r], 1e-9) << "rank " << r;
    }
}

TEST(RankPlan, LargestFirstKeepsTiesInOrder) {
    EXPECT_EQ(LargestFirst(std::vector<double>{2, 9, 4, 4, 1, 6}), (std::vector<int>{1, 5, 2, 3, 0, 4}));
    EXPECT_TRUE(LargestFirst(std::vector<double>{}).empty());
}

TEST(RankPlan, BlocksCoverTheNodesInOrderAndLevelTheWork) {
    // Coloured nodes lie in half the sets of the colours present, uncoloured ones in all.
    std::vector<uint8_t> bits(100, 1);
    for (int v = 0; v < 100; v += 10) bits[v] = 0;
    for (int v = 50; v < 100; ++v) bits[v] = bits[v] == 0 ? 0 : 2;
    const std::vector<uint32_t> parts = PartsToCount(bits, 5);  // 0, {1}, {2}, {1,2}
    auto weightOf = [&](int64_t v) { return bits[v] == 0 ? 5.0 : 3.0; };  // itself and the parts holding it
    const double rows = 90 * 3 + 10 * 5;
    struct Case {
        std::vector<double> counted;
    };
    const Case cases[] = {{{0}}, {{0, 0}}, {{0, 0, 0}}, {{100, 0, 0}}, {{400, 0, 0}}, {{0, 50, 20, 0, 0, 0, 10}}};
    for (const Case& c : cases) {
        const int ranks = static_cast<int>(c.counted.size());
        const std::vector<int64_t> first = NodeBlocks(bits, parts, c.counted, 1.0);
        ASSERT_EQ(first.size(), static_cast<size_t>(ranks) + 1);
        EXPECT_EQ(first.front(), 0);
        EXPECT_EQ(first.back(), 100);
        EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
        // Every rank's counting and rows reach one level, give or take a
        // node's weight, except a rank that counts more than it alone.
        const double total = rows + std::accumulate(c.counted.begin(), c.counted.end(), 0.0);
        double level = total / ranks;
        for (double counted : c.counted) {
            if (counted > level) level = (total - counted) / (ranks - 1);
        }
        for (int r = 0; r < ranks; ++r) {
            double work = c.counted[r];
            for (int64_t v = first[r]; v < first[r + 1]; ++v) work += weightOf(v);
            if (c.counted[r] >= level) {
                EXPECT_EQ(first[r], first[r + 1]) << "a rank counting more than its share keeps no rows";
            } else {
                EXPECT_NEAR(work, level, 5.0) << ranks << " ranks, block " << r;
            }
        }
    }
    // A rank given a least block keeps about that many nodes even where its
    // work alone is above the level; the others share the rest evenly.
    const std::vector<int64_t> floored = NodeBlocks(bits, parts, std::vector<double>{400, 0, 0}, 1.0,
                                                    std::vector<int64_t>{30, 0, 0});
    EXPECT_NEAR(static_cast<double>(floored[1] - floored[0]), 30.0, 2.0);
    EXPECT_NEAR(static_cast<double>(floored[2] - floored[1]), static_cast<double>(floored[3] - floored[2]), 3.0);
    EXPECT_EQ(floored.back(), 100);
    // More ranks than nodes: some blocks are empty, none is out of order.
    const std::vector<int64_t> many = NodeBlocks(bits, parts, std::vector<double>(150, 0.0), 1.0);
    EXPECT_EQ(many.back(), 100);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
}

}  // namespace
