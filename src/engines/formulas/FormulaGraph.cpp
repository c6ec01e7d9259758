#include "engines/formulas/FormulaGraph.h"

#include <algorithm>

namespace {

// Writes the union of the sorted rank lists, each rank turned into its
// number here; numbering keeps rank order, so the result is sorted too.
int64_t MergeNumbered(std::span<const int32_t>* groups, int count, const int32_t* numberOfRank, int32_t* out) {
    int64_t k = 0;
    while (count > 1) {
        int least = 0;
        for (int g = 1; g < count; ++g) {
            if (groups[g].front() < groups[least].front()) least = g;
        }
        out[k++] = numberOfRank[groups[least].front()];
        groups[least] = groups[least].subspan(1);
        if (groups[least].empty()) groups[least] = groups[--count];
    }
    if (count == 1) {
        for (int32_t r : groups[0]) out[k++] = numberOfRank[r];
    }
    return k;
}

}  // namespace

void FormulaGraph::Build(const ColorGroupedNeighbors& network, uint32_t allowed, WorkerTeam& workers) {
    constexpr int kClasses = ColorGroupedNeighbors::kClasses;
    const int32_t n = network.Size();
    // Indexed by rank, only while building: the part's graph is what stays.
    std::vector<int64_t> degreeOfRank(n);
    std::vector<int32_t> numberOfRank(n), rankOf;
    numberOfNode_.resize(n);
    workers.ForEach(n, [&](int, int64_t r) {
        int64_t degree = 0;
        if (ClassAllowed(network.ClassOf(static_cast<int32_t>(r)), allowed)) {
            for (int c = 0; c < kClasses; ++c) {
                if (ClassAllowed(c, allowed)) degree += network.GroupSize(static_cast<int32_t>(r), c);
            }
        }
        degreeOfRank[r] = degree;
    }, 4096);

    nodeIndex_.clear();
    nodeIndex_.reserve(n);  // what the part does not fill is never touched
    offsets_.reserve(static_cast<size_t>(n) + 1);
    offsets_.assign(1, 0);
    for (int32_t r = 0; r < n; ++r) {
        const int32_t node = network.NodeAt(r);
        if (degreeOfRank[r] == 0) {
            numberOfNode_[node] = -1;
            continue;
        }
        numberOfRank[r] = static_cast<int32_t>(nodeIndex_.size());
        numberOfNode_[node] = numberOfRank[r];
        nodeIndex_.push_back(node);
        rankOf.push_back(r);
        offsets_.push_back(offsets_.back() + degreeOfRank[r]);
    }

    const int32_t size = Size();
    targets_.reserve(static_cast<size_t>(network.Slots()));  // as nodeIndex_: never moved by a larger part
    targets_.resize(offsets_[size]);
    earlierCount_.reserve(n);
    earlierCount_.resize(size);
    workers.ForEach(size, [&](int, int64_t v) {
        std::span<const int32_t> groups[kClasses];
        int count = 0;
        for (int c = 0; c < kClasses; ++c) {
            if (!ClassAllowed(c, allowed)) continue;
            const auto group = network.Group(rankOf[v], c);
            if (!group.empty()) groups[count++] = group;
        }
        int32_t* list = targets_.data() + offsets_[v];
        const int64_t length = MergeNumbered(groups, count, numberOfRank.data(), list);
        earlierCount_[v] = static_cast<int32_t>(std::lower_bound(list, list + length, static_cast<int32_t>(v)) - list);
    }, 256);
}
