// The workers' per-node marks of a part's passes, kept from part to part:
// every pass leaves them clean (all 0), so the next part takes them as they
// are, where made anew they would be cleared on one thread for every part.
// The values structs that the parts reuse hold them by pointer, so that
// their marks' type stays with the passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <typename Marks>
struct KeptWorkerMarks {
    int32_t nodes = -1;
    std::vector<Marks> byWorker;
};

// The marks of `workers` workers for a graph of n nodes, made where `kept`
// has none for n yet.
template <typename Marks>
std::vector<Marks>& MarksOfWorkers(std::shared_ptr<KeptWorkerMarks<Marks>>& kept, int32_t n, int workers) {
    if (!kept) kept = std::make_shared<KeptWorkerMarks<Marks>>();
    if (kept->nodes != n) kept->byWorker.clear(), kept->nodes = n;
    while (kept->byWorker.size() < static_cast<size_t>(workers)) kept->byWorker.emplace_back(n);
    return kept->byWorker;
}
