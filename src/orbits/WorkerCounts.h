// A worker's way into the count vectors of all nodes. With one worker the
// additions are plain. With several, either each worker keeps private counts
// of all nodes (a small network, added up at the end), or it adds with
// relaxed atomic adds into the shared vectors, optionally combined on their
// way (CountCombiner) when the work crowds around a few hubs.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "orbits/CountCombiner.h"

template <bool kShared>
class WorkerCounts {
public:
    // combinerSlotBits: 0 for plain atomic adds.
    WorkerCounts(const std::vector<uint64_t*>& counts, int64_t countsPerNode, int32_t privateNodes,
                 int combinerSlotBits)
        : counts_(counts.data()),
          countsPerNode_(countsPerNode),
          privateNodes_(kShared ? privateNodes : 0),
          combined_(kShared && combinerSlotBits > 0),
          private_(static_cast<size_t>(privateNodes_) * static_cast<size_t>(countsPerNode), 0),
          combiner_(combined_ ? combinerSlotBits : 0) {}

    void Add(int32_t node, int64_t position, uint64_t amount) {
        if constexpr (kShared) {
            if (node < privateNodes_) {
                private_[node * countsPerNode_ + position] += amount;
            } else if (combined_) {
                combiner_.Add(counts_[node] + position, amount);
            } else {
                std::atomic_ref<uint64_t>(counts_[node][position]).fetch_add(amount, std::memory_order_relaxed);
            }
        } else {
            counts_[node][position] += amount;
        }
    }

    // Passes on what is still combined; the worker's last call.
    void Flush() {
        if (combined_) combiner_.Flush();
    }

    // The private counts of node v (v below privateNodes).
    const uint64_t* PrivateCountsOf(int32_t v) const { return private_.data() + v * countsPerNode_; }

private:
    uint64_t* const* const counts_;  // counts_[v]: node v's count vector
    const int64_t countsPerNode_;
    const int32_t privateNodes_;
    const bool combined_;
    std::vector<uint64_t> private_;
    CountCombiner combiner_;
};
