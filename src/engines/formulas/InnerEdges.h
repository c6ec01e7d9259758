// The edges among the members of a small group of nodes, for the
// enumerations that read a structure off a group (FiveNodeCounts'
// two-step groups and near pairs, and ColorSplitStructures).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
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

// The same for many groups drawn from one list (the upper neighbours of a
// node a, numbered by place): each member's joined places as a row of bits,
// made when the member is first met, so that a member's list is read once
// however many groups it is in, and a group's inner edges at a member are
// the bits its row shares with the group's. Worth it where the list fits a
// few words and its groups are many (dense cores); elsewhere the tags above.
class PlaceBits {
public:
    // Rows of at most this many words (4096 places: 2 MiB of rows at most).
    static constexpr size_t kMostWords = 64;
    // Whether groups of this many drawn from a list of `places` are read so.
    static bool Pays(size_t places, size_t groups) { return (places + 63) / 64 <= kMostWords && groups >= 4; }

    // Forgets every row, for a list of `places`.
    void Reset(size_t places) {
        words_ = (places + 63) / 64;
        rowAt_.assign(places, -1);
        rows_.clear();
        if (group_.size() < words_) group_.resize(words_, 0);
    }
    size_t Words() const { return words_; }
    // Makes the row of the member at `place` unless it is made: fill(set)
    // calls set(p) for every place p joined to it.
    template <typename Fill>
    void MakeRow(size_t place, Fill fill) {
        int64_t& at = rowAt_[place];
        if (at >= 0) return;
        at = static_cast<int64_t>(rows_.size());
        rows_.resize(rows_.size() + words_, 0);
        uint64_t* row = rows_.data() + at;
        fill([row](size_t p) { row[p >> 6] |= uint64_t{1} << (p & 63); });
    }
    // Marks the group of members at `places` (every row made), calls
    // visit(i, w, bits) for each member i and word w of its row that meets
    // the group, and forgets the group.
    template <typename Visit>
    void ForEachInnerWord(std::span<const size_t> places, Visit visit) {
        size_t low = words_, high = 0;
        for (size_t p : places) {
            group_[p >> 6] |= uint64_t{1} << (p & 63);
            low = std::min(low, p >> 6), high = std::max(high, p >> 6);
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const uint64_t* row = rows_.data() + rowAt_[places[i]];
            for (size_t w = low; w <= high; ++w) {
                if (const uint64_t inner = row[w] & group_[w]; inner != 0) visit(i, w, inner);
            }
        }
        for (size_t p : places) group_[p >> 6] = 0;
    }

private:
    size_t words_ = 0;
    std::vector<int64_t> rowAt_;   // per place: where its row starts in rows_, or -1
    std::vector<uint64_t> rows_;
    std::vector<uint64_t> group_;  // zero between uses
};
