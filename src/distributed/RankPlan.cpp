#include "distributed/RankPlan.h"

#include <algorithm>
#include <numeric>

#include "distributed/ColorSetParts.h"

std::vector<std::vector<int>> ShareOutParts(std::span<const double> work, int ranks) {
    std::vector<int> order(work.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the parts' own order, so every rank computes the same plan.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return work[a] > work[b]; });
    std::vector<double> load(static_cast<size_t>(ranks), 0.0);
    std::vector<std::vector<int>> partsOf(static_cast<size_t>(ranks));
    for (int part : order) {
        const auto least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += work[part];
        partsOf[least].push_back(part);
    }
    return partsOf;
}

std::vector<int64_t> NodeBlocks(std::span<const uint8_t> bits, std::span<const uint32_t> parts, int ranks) {
    const auto nodes = static_cast<int64_t>(bits.size());
    std::vector<double> weight(bits.size());
    for (size_t v = 0; v < bits.size(); ++v) {
        weight[v] = 1.0 + static_cast<double>(std::count_if(parts.begin(), parts.end(),
                                                            [&](uint32_t q) { return InPart(bits[v], q); }));
    }
    const double total = std::accumulate(weight.begin(), weight.end(), 0.0);
    std::vector<int64_t> first(static_cast<size_t>(ranks) + 1, nodes);
    first[0] = 0;
    double before = 0;
    int64_t v = 0;
    for (int r = 1; r < ranks; ++r) {
        const double share = total * r / ranks;
        while (v < nodes && before + weight[static_cast<size_t>(v)] / 2 < share) before += weight[static_cast<size_t>(v++)];
        first[static_cast<size_t>(r)] = v;
    }
    return first;
}

JobPlan MakeJobPlan(const Network& network, int sizeLimit, int64_t colorSets, int ranks) {
    JobPlan plan;
    plan.bits = NodeColorBits(network);
    if (colorSets > 0) plan.parts = PartsToCount(plan.bits, sizeLimit);
    std::vector<double> work;
    for (uint32_t q : plan.parts) work.push_back(PartWork(network, plan.bits, q));
    plan.partsOf = ShareOutParts(work, ranks);
    plan.blocks = NodeBlocks(plan.bits, plan.parts, ranks);
    return plan;
}
