#include "orbits/SetEngine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "network/CompactGraph.h"
#include "orbits/Catalogue.h"
#include "orbits/SetGrower.h"
#include "orbits/SetWorkPlan.h"
#include "util/ParallelFor.h"
#include "util/ProgressLine.h"

namespace {

// Highest degree first: a hub is then the lowest node of the sets it is in,
// its list is scanned only while growing from nodes of higher degree, and its
// counts are mostly held back at the first position.
std::vector<int32_t> DegreeOrder(const Network& network) {
    // A counting sort: stable, so nodes of one degree keep their order.
    size_t highest = 0;
    for (const Node& node : network.nodes) highest = std::max(highest, node.neighbors.size());
    std::vector<int32_t> firstOfDegree(highest + 2, 0);
    for (const Node& node : network.nodes) ++firstOfDegree[highest - node.neighbors.size() + 1];
    for (size_t d = 1; d < firstOfDegree.size(); ++d) firstOfDegree[d] += firstOfDegree[d - 1];
    std::vector<int32_t> order(network.nodes.size());
    for (int32_t v = 0; v < network.Size(); ++v) {
        order[firstOfDegree[highest - network.nodes[v].neighbors.size()]++] = v;
    }
    return order;
}

// Adds the workers' private counts of the busiest nodes to the shared vectors.
template <typename Grower>
void AddPrivateCounts(const std::vector<std::unique_ptr<Grower>>& growers, const std::vector<uint64_t*>& counts,
                      int32_t privateNodes, int64_t countsPerNode, int threads) {
    const auto addNode = [&](int64_t node) {
        uint64_t* total = counts[node];
        for (const auto& grower : growers) {
            if (grower == nullptr) continue;
            const uint64_t* own = grower->Counts().PrivateCountsOf(static_cast<int32_t>(node));
            for (int64_t k = 0; k < countsPerNode; ++k) total[k] += own[k];
        }
    };
    // Threads pay off only for much to add.
    if (privateNodes * countsPerNode * static_cast<int64_t>(growers.size()) < (int64_t{1} << 22)) threads = 1;
    if (threads == 1) {
        for (int32_t node = 0; node < privateNodes; ++node) addNode(node);
        return;
    }
    ParallelSettings parallel;
    parallel.threads = threads;
    ParallelFor(privateNodes, parallel, [](int) { return 0; }, [&](int, int64_t node) { addNode(node); });
}

template <bool kShared>
void GrowAll(const CompactGraph& graph, const std::vector<uint8_t>& colorCodes,
             const std::vector<uint64_t*>& counts, const CountSettings& settings, const SetWorkPlan& plan) {
    using Grower = SetGrower<kShared>;
    const int64_t tasks = graph.EntryCount();
    std::optional<ProgressLine> progress;
    std::vector<double> workBefore;
    const int64_t countsPerNode = int64_t{OrbitCountForSizeLimit(settings.sizeLimit)} * settings.colorSets;
    ParallelSettings parallel;
    parallel.threads = plan.workers;
    parallel.growingChunks = true;  // the tasks of the busiest nodes come first
    if (settings.showProgress) {
        progress.emplace();
        workBefore = TaskWorkBefore(graph, settings.sizeLimit);
        parallel.workOf = [&](int64_t begin, int64_t end) { return workBefore[end] - workBefore[begin]; };
        parallel.onTick = [&](double share) { progress->Update(share); };
    }
    const int32_t privateNodes = plan.privateNodes;
    std::vector<std::unique_ptr<Grower>> growers(static_cast<size_t>(plan.workers));
    ParallelFor(
        tasks, parallel,
        [&](int worker) -> Grower& {
            growers[worker] = std::make_unique<Grower>(graph, colorCodes, counts, settings.colorSets,
                                                       settings.sizeLimit, privateNodes, plan.combinerSlotBits);
            return *growers[worker];
        },
        [](Grower& grower, int64_t entry) { grower.GrowTask(entry); }, [](Grower& grower) { grower.Finish(); });
    progress.reset();
    if (privateNodes > 0) AddPrivateCounts(growers, counts, privateNodes, countsPerNode, plan.workers);
}

}  // namespace

void SetEngine::Count(Network& network, const CountSettings& settings) {
    const std::vector<int32_t> order = DegreeOrder(network);
    const CompactGraph graph(network, order);
    std::vector<uint8_t> colorCodes(order.size());
    std::vector<uint64_t*> counts(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t color = network.nodes[order[k]].color;
        colorCodes[k] = static_cast<uint8_t>(color >= 1 && color <= 5 ? color : 0);
        counts[k] = network.nodes[order[k]].counts.data();
    }
    const int64_t countsPerNode = int64_t{OrbitCountForSizeLimit(settings.sizeLimit)} * settings.colorSets;
    const SetWorkPlan plan = PlanSetWork(graph, settings.sizeLimit, countsPerNode, settings.threads, settings.fewerThreadsForLittleWork);
    if (plan.workers > 1) {
        GrowAll<true>(graph, colorCodes, counts, settings, plan);
    } else {
        GrowAll<false>(graph, colorCodes, counts, settings, plan);
    }
}
