// The two ways of reading the edges among a group's members: tags scanned
// against each member's list, and rows of bits kept across the groups drawn
// from one list. Random lists of many densities, groups drawn again and
// again from the same list (so rows made for one group serve the next),
// and lists that cross word boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "engines/formulas/InnerEdges.h"

namespace {

struct Lists {
    std::vector<std::vector<int32_t>> joined;  // per place: the places joined to it, sorted
};

Lists RandomLists(std::mt19937_64& random, int places, double density) {
    Lists lists;
    lists.joined.resize(static_cast<size_t>(places));
    std::bernoulli_distribution edge(density);
    for (int a = 0; a < places; ++a) {
        for (int b = a + 1; b < places; ++b) {
            if (edge(random)) lists.joined[a].push_back(b), lists.joined[b].push_back(a);
        }
    }
    for (auto& list : lists.joined) std::sort(list.begin(), list.end());
    return lists;
}

std::vector<uint32_t> DegreesByTags(const Lists& lists, const std::vector<int32_t>& members, GroupTags& tags) {
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    FindInnerEdges(tags, members, [&](int32_t v) { return std::span<const int32_t>(lists.joined[v]); },
                   [](int32_t v) { return v; }, edges);
    std::vector<uint32_t> degree(members.size(), 0);
    for (const auto& [i, j] : edges) ++degree[i], ++degree[j];
    return degree;
}

std::vector<uint32_t> DegreesByBits(const Lists& lists, const std::vector<int32_t>& members, PlaceBits& bits) {
    std::vector<size_t> places;
    for (int32_t v : members) {
        places.push_back(static_cast<size_t>(v));
        bits.MakeRow(static_cast<size_t>(v), [&](auto set) {
            for (int32_t w : lists.joined[v]) set(static_cast<size_t>(w));
        });
    }
    std::vector<uint32_t> degree(members.size(), 0);
    bits.ForEachInnerWord(places, [&](size_t i, size_t, uint64_t inner) {
        degree[i] += static_cast<uint32_t>(std::popcount(inner));
    });
    return degree;
}

TEST(InnerEdgesTest, RowsOfBitsAgreeWithTagsOnRandomGroups) {
    std::mt19937_64 random(20261221);
    for (const int places : {1, 7, 63, 64, 65, 130, 300}) {
        for (const double density : {0.05, 0.3, 0.9, 1.0}) {
            const Lists lists = RandomLists(random, places, density);
            GroupTags tags;
            tags.tag.assign(static_cast<size_t>(places), 0);
            PlaceBits bits;
            bits.Reset(static_cast<size_t>(places));
            std::vector<int32_t> all(static_cast<size_t>(places));
            std::iota(all.begin(), all.end(), 0);
            for (int group = 0; group < 20; ++group) {
                std::shuffle(all.begin(), all.end(), random);
                const size_t size = std::uniform_int_distribution<size_t>(1, all.size())(random);
                const std::vector<int32_t> members(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
                EXPECT_EQ(DegreesByBits(lists, members, bits), DegreesByTags(lists, members, tags))
                    << places << " places, density " << density << ", group " << group;
            }
        }
    }
}

}  // namespace
