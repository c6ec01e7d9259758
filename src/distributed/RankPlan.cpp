#include "distributed/RankPlan.h"

#include <algorithm>
#include <numeric>

#include "distributed/ColorSetParts.h"

std::vector<int> LargestFirst(std::span<const double> work) {
    std::vector<int> order(work.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the parts' own order, so every rank computes the same plan.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return work[a] > work[b]; });
    return order;
}

std::vector<double> HandedOutLoads(std::span<const double> work, int ranks) {
    const std::vector<int> order = LargestFirst(work);
    std::vector<double> first(static_cast<size_t>(ranks), 0.0);
    for (size_t r = 0; r < first.size() && r < order.size(); ++r) first[r] = work[static_cast<size_t>(order[r])];
    const double total = std::accumulate(work.begin(), work.end(), 0.0);
    // The level L at which the ranks' loads, max(first part, L), add up to
    // all the work.
    double low = 0, high = total;
    for (int step = 0; step < 100; ++step) {
        const double level = (low + high) / 2;
        double loads = 0;
        for (double part : first) loads += std::max(part, level);
        (loads < total ? low : high) = level;
    }
    for (double& load : first) load = std::max(load, low);
    return first;
}

std::vector<int64_t> NodeBlocks(std::span<const uint8_t> bits, std::span<const uint32_t> parts,
                                std::span<const double> countWork, double rowWork) {
    const auto nodes = static_cast<int64_t>(bits.size());
    const auto ranks = static_cast<int>(countWork.size());
    std::vector<double> weight(bits.size());
    for (size_t v = 0; v < bits.size(); ++v) {
        const auto holding = std::count_if(parts.begin(), parts.end(), [&](uint32_t q) { return InPart(bits[v], q); });
        weight[v] = rowWork * (1.0 + static_cast<double>(holding));
    }
    const double rows = std::accumulate(weight.begin(), weight.end(), 0.0);
    // The level every rank's work reaches: the blocks fill each rank up to
    // it, the ranks above it taking none.
    double low = 0, high = rows + *std::max_element(countWork.begin(), countWork.end());
    for (int step = 0; step < 100; ++step) {
        const double level = (low + high) / 2;
        double filled = 0;
        for (double work : countWork) filled += std::max(0.0, level - work);
        (filled < rows ? low : high) = level;
    }
    std::vector<int64_t> first(static_cast<size_t>(ranks) + 1, nodes);
    first[0] = 0;
    double before = 0, share = 0;
    int64_t v = 0;
    for (int r = 1; r < ranks; ++r) {
        share += std::max(0.0, high - countWork[static_cast<size_t>(r - 1)]);
        while (v < nodes && before + weight[static_cast<size_t>(v)] / 2 < share) before += weight[static_cast<size_t>(v++)];
        first[static_cast<size_t>(r)] = v;
    }
    return first;
}

std::vector<double> SomePartWork(const Network& network, std::span<const uint8_t> bits,
                                 std::span<const uint32_t> parts, int first, int step) {
    std::vector<double> work(parts.size(), 0.0);
    for (size_t i = static_cast<size_t>(first); i < parts.size(); i += static_cast<size_t>(step)) {
        work[i] = PartWork(network, bits, parts[i]);
    }
    return work;
}

JobPlan MakeJobPlan(const Network& network, int sizeLimit, int64_t colorSets, int ranks,
                    std::span<const double> work) {
    JobPlan plan;
    plan.bits = NodeColorBits(network);
    if (colorSets > 0) plan.parts = PartsToCount(plan.bits, sizeLimit);
    plan.order = LargestFirst(work);
    plan.loads = HandedOutLoads(work, ranks);
    plan.blocks = NodeBlocks(plan.bits, plan.parts, plan.loads, kRowWork);
    return plan;
}
