// Fetching neighbour lists ahead of the loops that read them one node after
// another: each list, and the offset that finds it, is a miss in the cache
// on a large graph, and a loop that waits for both at every node spends most
// of its time waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "graph/SortedAdjacency.h"

// To call before the list of nodes[k] is read: the offset of the node
// `2 kAhead` places on and the list of the one `kAhead` on are fetched, the
// offset first so that the list's fetch finds it. Always inlined: a call
// whose only effect is a fetch counts as pure to the compiler, which drops it.
[[gnu::always_inline]] inline void FetchListsAhead(const SortedAdjacency& graph, std::span<const int32_t> nodes,
                                                   size_t k) {
    constexpr size_t kAhead = 4;
    if (k + 2 * kAhead < nodes.size()) __builtin_prefetch(graph.offsets.data() + nodes[k + 2 * kAhead]);
    if (k + kAhead < nodes.size()) __builtin_prefetch(graph.targets.data() + graph.offsets[nodes[k + kAhead]]);
}
