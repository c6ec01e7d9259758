#include "orbits/FormulaGraph.h"

#include <algorithm>

void FormulaGraph::Build(const ColorGroupedNeighbors& network, uint32_t allowed, FormulaWorkers& workers) {
    const int32_t n = network.Size();
    degreeOf_.resize(n);
    numberOf_.resize(n);
    constexpr int kClasses = ColorGroupedNeighbors::kClasses;
    workers.ForEach(n, [&](int, int64_t i) {
        int64_t degree = 0;
        if (ClassAllowed(network.ClassOf(static_cast<int32_t>(i)), allowed)) {
            for (int c = 0; c < kClasses; ++c) {
                if (ClassAllowed(c, allowed)) degree += network.GroupSize(static_cast<int32_t>(i), c);
            }
        }
        degreeOf_[i] = degree;
    }, 4096);

    // Counting sort by decreasing degree; within one degree, by node index.
    int64_t highest = 0;
    for (int32_t i = 0; i < n; ++i) highest = std::max(highest, degreeOf_[i]);
    std::vector<int64_t> start(highest + 2, 0);
    for (int32_t i = 0; i < n; ++i) {
        if (degreeOf_[i] > 0) ++start[highest - degreeOf_[i] + 1];
    }
    for (int64_t k = 1; k <= highest + 1; ++k) start[k] += start[k - 1];
    const int64_t size = start[highest + 1];
    nodeIndex_.resize(size);
    for (int32_t i = 0; i < n; ++i) {
        if (degreeOf_[i] == 0) continue;
        const int64_t number = start[highest - degreeOf_[i]]++;
        nodeIndex_[number] = i;
        numberOf_[i] = static_cast<int32_t>(number);
    }

    offsets_.resize(size + 1);
    offsets_[0] = 0;
    for (int64_t v = 0; v < size; ++v) offsets_[v + 1] = offsets_[v] + degreeOf_[nodeIndex_[v]];
    targets_.resize(offsets_[size]);
    earlierCount_.resize(size);
    workers.ForEach(size, [&](int, int64_t v) {
        int32_t* list = targets_.data() + offsets_[v];
        int64_t k = 0;
        for (int c = 0; c < kClasses; ++c) {
            if (!ClassAllowed(c, allowed)) continue;
            for (int32_t j : network.Group(nodeIndex_[v], c)) list[k++] = numberOf_[j];
        }
        std::sort(list, list + k);
        earlierCount_[v] = std::lower_bound(list, list + k, static_cast<int32_t>(v)) - list;
    }, 256);
}
