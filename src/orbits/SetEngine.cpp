#include "orbits/SetEngine.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "network/CompactGraph.h"
#include "orbits/Catalogue.h"
#include "orbits/ColorSets.h"
#include "orbits/SetPatterns.h"
#include "util/ParallelFor.h"
#include "util/ProgressLine.h"

namespace {

// Why every connected set S is reached exactly once. Let v be the lowest
// node of S. Only the growth from v can reach S, since every node that joins
// is numbered above the start. From v, a set grows by taking its candidates
// one at a time; taking w leaves w's later siblings as candidates and adds
// w's exclusive neighbours: nodes above v joined to w and to no node of the
// set before w joined (nor in it). So a node first becomes a candidate as a
// neighbour of the earliest node of the growing set that it touches, and
// once passed over among its siblings it is never offered again below that
// point. A connected S therefore has one order of taking its nodes that this
// growth follows, and every set it reaches is connected and distinct.
//
// Scratch of one worker: touch_[u] has bit i set while u is joined to the
// node at position i of the growing set (only nodes above the start are
// marked). A node outside the set with touch_ 0 is neither in it nor next to it.
template <bool kSharedCounts>
class SetGrower {
public:
    SetGrower(const CompactGraph& graph, const std::vector<uint32_t>& colorBits,
              const std::vector<uint64_t*>& counts, int64_t colorSets, int sizeLimit)
        : graph_(graph),
          colorBits_(colorBits),
          counts_(counts),
          colorSets_(colorSets),
          sizeLimit_(sizeLimit),
          touch_(static_cast<size_t>(graph.NodeCount()), 0) {}

    // Every connected set of 2..sizeLimit nodes whose lowest node is `start`.
    void GrowFrom(int32_t start) {
        start_ = start;
        pattern_[0] = 0;
        colors_[0] = 0;
        Place(0, start, nullptr, nullptr);
    }

private:
    // Puts w at position d, with `rest` the candidates after it, then
    // counts the set and grows it further.
    void Place(int d, int32_t w, const int32_t* rest, const int32_t* restEnd) {
        set_[d] = w;
        const int size = d + 1;
        pattern_[size] = pattern_[d] | (uint32_t{touch_[w]} << PatternOffset(d));
        colors_[size] = colors_[d] | colorBits_[w];
        if (size >= 2) Record(size, pattern_[size], colors_[size]);
        if (size == sizeLimit_) return;
        const std::span<const int32_t> above = graph_.NeighborsAbove(w, start_);
        const uint8_t bit = static_cast<uint8_t>(1u << d);
        if (size + 1 == sizeLimit_) {
            // The sets one larger are all counted here, without being grown further.
            for (int32_t u : above) {
                if (touch_[u] == 0) RecordOneMore(size, u, bit);
                touch_[u] |= bit;
            }
            for (const int32_t* x = rest; x != restEnd; ++x) RecordOneMore(size, *x, touch_[*x]);
        } else {
            std::vector<int32_t>& next = candidates_[size];
            next.assign(rest, restEnd);
            for (int32_t u : above) {
                if (touch_[u] == 0) next.push_back(u);
                touch_[u] |= bit;
            }
            const int32_t* begin = next.data();
            const int32_t* end = begin + next.size();
            for (const int32_t* x = begin; x != end; ++x) Place(size, *x, x + 1, end);
        }
        for (int32_t u : above) touch_[u] &= static_cast<uint8_t>(~bit);
    }

    // Counts the set with u added at position `size`, u joined to the positions in `mask`.
    void RecordOneMore(int size, int32_t u, uint32_t mask) {
        set_[size] = u;
        Record(size + 1, pattern_[size] | (mask << PatternOffset(size)), colors_[size] | colorBits_[u]);
    }

    void Record(int size, uint32_t pattern, uint32_t colors) {
        if (colors == 0) return;  // no colour in 1..5: no colour set
        // A pattern has at most ten bits; the mask tells the compiler so.
        const SetClass& entry = kSetClasses[kPatternBase[size] + (pattern & 1023u)];
        const int64_t p = static_cast<int64_t>(colors) - 1;
        for (int i = 0; i < size; ++i) Add(set_[i], entry.orbit[i] * colorSets_ + p, entry.overcount);
    }

    void Add(int32_t node, int64_t position, uint64_t amount) {
        uint64_t& count = counts_[node][position];
        if constexpr (kSharedCounts) {
            std::atomic_ref<uint64_t>(count).fetch_add(amount, std::memory_order_relaxed);
        } else {
            count += amount;
        }
    }

    const CompactGraph& graph_;
    const std::vector<uint32_t>& colorBits_;
    const std::vector<uint64_t*>& counts_;
    const int64_t colorSets_;
    const int sizeLimit_;
    std::vector<uint8_t> touch_;
    std::array<std::vector<int32_t>, 5> candidates_;
    int32_t start_ = 0;
    std::array<int32_t, 5> set_{};
    std::array<uint32_t, 6> pattern_{};
    std::array<uint32_t, 6> colors_{};
};

// The node order of the compact graph: highest degree first, so a hub's
// neighbour list is scanned only while growing from nodes of higher degree.
std::vector<int32_t> DegreeOrder(const Network& network) {
    std::vector<int32_t> order(network.nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return network.nodes[a].neighbors.size() > network.nodes[b].neighbors.size();
    });
    return order;
}

template <bool kSharedCounts>
void GrowAll(const CompactGraph& graph, const std::vector<uint32_t>& colorBits,
             const std::vector<uint64_t*>& counts, const CountSettings& settings) {
    const int64_t n = graph.NodeCount();
    std::optional<ProgressLine> progress;
    ParallelSettings parallel;
    parallel.threads = settings.threads;
    parallel.chunk = 1;
    if (settings.showProgress) {
        progress.emplace(n);
        parallel.onTick = [&](int64_t done) { progress->Update(done); };
    }
    ParallelFor(
        n, parallel,
        [&](int) {
            return std::make_unique<SetGrower<kSharedCounts>>(graph, colorBits, counts, settings.colorSets,
                                                              settings.sizeLimit);
        },
        [](auto& grower, int64_t start) { grower->GrowFrom(static_cast<int32_t>(start)); });
}

}  // namespace

void SetEngine::Count(Network& network, const CountSettings& settings) {
    const std::vector<int32_t> order = DegreeOrder(network);
    const CompactGraph graph(network, order);
    std::vector<uint32_t> colorBits(order.size());
    std::vector<uint64_t*> counts(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        colorBits[k] = ColorBit(network.nodes[order[k]].color);
        counts[k] = network.nodes[order[k]].counts.data();
    }
    if (settings.threads > 1) {
        GrowAll<true>(graph, colorBits, counts, settings);
    } else {
        GrowAll<false>(graph, colorBits, counts, settings);
    }
}
