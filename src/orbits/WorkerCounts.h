// A worker's way into the count vectors of all nodes. With one worker the
// additions are plain. With several, the busiest nodes (the first
// `privateNodes` in the engine's order, which every worker would otherwise
// write to at once) get private counts in each worker, added up at the end;
// every other addition is a relaxed atomic add into the shared vectors.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

template <bool kShared>
class WorkerCounts {
public:
    WorkerCounts(const std::vector<uint64_t*>& counts, int64_t countsPerNode, int32_t privateNodes)
        : counts_(counts),
          countsPerNode_(countsPerNode),
          privateNodes_(kShared ? privateNodes : 0),
          private_(static_cast<size_t>(privateNodes_) * static_cast<size_t>(countsPerNode), 0) {}

    void Add(int32_t node, int64_t position, uint64_t amount) {
        if constexpr (kShared) {
            if (node < privateNodes_) {
                private_[node * countsPerNode_ + position] += amount;
            } else {
                std::atomic_ref<uint64_t>(counts_[node][position]).fetch_add(amount, std::memory_order_relaxed);
            }
        } else {
            counts_[node][position] += amount;
        }
    }

    // The private counts of node v (v below privateNodes).
    const uint64_t* PrivateCountsOf(int32_t v) const { return private_.data() + v * countsPerNode_; }

private:
    const std::vector<uint64_t*>& counts_;
    const int64_t countsPerNode_;
    const int32_t privateNodes_;
    std::vector<uint64_t> private_;
};
