// The edges among the members of a small group of nodes, for the
// enumerations that read a structure off a group (FiveNodeCounts'
// two-step groups and near pairs, and ColorSplitStructures).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// Per place of a node: the stamp of the last group it was in (high half)
// and its index there; a new stamp forgets every old group at once.
struct GroupTags {
    std::vector<uint64_t> tag;
    uint32_t stamp = 0;
};

// Sets `edges` to the pairs of member indices i < j that are joined.
// listOf(u) is a sorted list that holds every member joined to u (its
// neighbours, or just those within some neighbourhood); a short list is
// scanned for tagged members, a long one searched for each later member.
// Every node of the lists has a place below tags.tag.size() (placeOf).
template <typename ListOf, typename PlaceOf>
void FindInnerEdges(GroupTags& tags, std::span<const int32_t> members, ListOf listOf, PlaceOf placeOf,
                    std::vector<std::pair<uint32_t, uint32_t>>& edges) {
    if (++tags.stamp == 0) {  // the stamps wrapped: forget every old one
        std::fill(tags.tag.begin(), tags.tag.end(), 0);
        tags.stamp = 1;
    }
    const uint64_t stamp = tags.stamp;
    const size_t k = members.size();
    for (size_t i = 0; i < k; ++i) tags.tag[placeOf(members[i])] = stamp << 32 | i;
    edges.clear();
    for (size_t i = 0; i < k; ++i) {
        const std::span<const int32_t> list = listOf(members[i]);
        if (list.size() <= 4 * k) {
            for (int32_t y : list) {
                const uint64_t tag = tags.tag[placeOf(y)];
                if (tag >> 32 == stamp && (tag & 0xffffffffu) > i) {
                    edges.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(tag));
                }
            }
        } else {
            for (size_t j = i + 1; j < k; ++j) {
                if (std::binary_search(list.begin(), list.end(), members[j])) {
                    edges.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
                }
            }
        }
    }
}
