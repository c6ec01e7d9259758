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
// The work is split by the first step: one task per list entry (v, u) with
// u above v, growing the sets whose lowest node is v and whose second node
// taken is u. Tasks of one start follow each other, so a worker keeps the
// start's marks from one task to the next, and adds up the start's own
// counts privately until it moves on to another start.
//
// Scratch of one worker: touch_[u] has bit i set while u is joined to the
// node at position i of the growing set (only nodes above the start are
// marked). A node outside the set with touch_ 0 is neither in it nor next to it.
//
// The sets one node larger than the limit's predecessor are counted without
// growing them: for a fixed set of size - 1 = limit - 1 nodes, the last node
// only brings its mask (which set nodes it joins) and its colour, so the
// counts of the fixed nodes are tallied per (mask, colour) and added once per
// kind; only the last node's own count is added per set.
template <bool kSharedCounts>
class SetGrower {
public:
    // The counts of the nodes below `privateNodes` (the busiest ones, which
    // every worker would otherwise write to) are kept apart in PrivateCounts().
    SetGrower(const CompactGraph& graph, const std::vector<uint8_t>& colorCodes,
              const std::vector<uint64_t*>& counts, int64_t countsPerNode, int64_t colorSets, int sizeLimit,
              int32_t privateNodes)
        : graph_(graph),
          colorCodes_(colorCodes),
          counts_(counts),
          countsPerNode_(countsPerNode),
          colorSets_(colorSets),
          sizeLimit_(sizeLimit),
          privateNodes_(privateNodes),
          touch_(static_cast<size_t>(graph.NodeCount()), 0),
          startCounts_(static_cast<size_t>(countsPerNode), 0),
          privateCounts_(static_cast<size_t>(privateNodes) * static_cast<size_t>(countsPerNode), 0) {}

    // Node v's private counts start at v * countsPerNode.
    const std::vector<uint64_t>& PrivateCounts() const { return privateCounts_; }

    // Every connected set of 2..sizeLimit nodes whose lowest node is the
    // source v of list entry `entry` and whose second node taken is its
    // target u; nothing when u is below v.
    void GrowTask(int64_t entry) {
        if (entry < startEntries_.first || entry >= startEntries_.second) BeginStart(graph_.SourceOf(entry));
        const int64_t i = entry - (startEntries_.second - static_cast<int64_t>(above_.size()));
        if (i < 0) return;
        Place(1, above_[i], above_.data() + i + 1, above_.data() + above_.size());
    }

    // Adds what is held back for the current start.
    void Finish() { EndStart(); }

private:
    void BeginStart(int32_t start) {
        EndStart();
        start_ = start;
        startEntries_ = {graph_.EntryOf(start), graph_.EntryOf(start) + graph_.Degree(start)};
        above_ = graph_.NeighborsAbove(start, start);
        for (int32_t u : above_) touch_[u] = 1;
        set_[0] = start;
        pattern_[1] = 0;
        colors_[1] = kColorBitOfCode[colorCodes_[start]];
    }

    void EndStart() {
        for (int32_t u : above_) touch_[u] = 0;
        above_ = {};
        for (int64_t position : startTouched_) {
            Add(start_, position, startCounts_[position]);
            startCounts_[position] = 0;
        }
        startTouched_.clear();
        startEntries_ = {0, 0};
    }

    // The colour code of a node: 0 for none, c for colour c in 1..5.
    static constexpr std::array<uint32_t, 6> kColorBitOfCode = {0, 1, 2, 4, 8, 16};
    static constexpr int kColorCodes = 6;

    // Puts w at position d, with `rest` the candidates after it, then
    // counts the set and grows it further.
    void Place(int d, int32_t w, const int32_t* rest, const int32_t* restEnd) {
        set_[d] = w;
        const int size = d + 1;
        pattern_[size] = pattern_[d] | (uint32_t{touch_[w]} << PatternOffset(d));
        colors_[size] = colors_[d] | kColorBitOfCode[colorCodes_[w]];
        if (size >= 2) Record(size, pattern_[size], colors_[size]);
        if (size == sizeLimit_) return;
        const std::span<const int32_t> above = graph_.NeighborsAbove(w, start_);
        const uint8_t bit = static_cast<uint8_t>(1u << d);
        if (size + 1 == sizeLimit_) {
            for (int32_t u : above) {
                if (touch_[u] == 0) TallyLast(size, u, bit);
                touch_[u] |= bit;
            }
            for (const int32_t* x = rest; x != restEnd; ++x) TallyLast(size, *x, touch_[*x]);
            AddTallies(size);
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

    // One kind of last node: joined to the set nodes in `mask`, of one colour code.
    struct Tally {
        uint32_t sets = 0;           // last nodes of this kind so far
        uint32_t amount = 0;         // the overcount; 0 when the set has no colour
        int64_t lastPosition = 0;    // the last node's count position
        int64_t colorSet = 0;
        const SetClass* entry = nullptr;
    };

    // Counts the set with u added at position `size`, u joined to the positions in `mask`.
    void TallyLast(int size, int32_t u, uint32_t mask) {
        const uint32_t kind = mask * kColorCodes + colorCodes_[u];
        Tally& tally = tallies_[kind];
        if (tally.sets++ == 0) {
            kinds_[kindCount_++] = static_cast<uint8_t>(kind);
            const uint32_t colors = colors_[size] | kColorBitOfCode[colorCodes_[u]];
            const uint32_t pattern = pattern_[size] | (mask << PatternOffset(size));
            tally.entry = &kSetClasses[kPatternBase[size + 1] + (pattern & 1023u)];
            tally.amount = colors == 0 ? 0 : tally.entry->overcount;
            tally.colorSet = static_cast<int64_t>(colors) - 1;
            tally.lastPosition = tally.entry->orbit[size] * colorSets_ + tally.colorSet;
        }
        if (tally.amount != 0) Add(u, tally.lastPosition, tally.amount);
    }

    // Adds the tallied sets to the counts of the set's fixed nodes, and clears the tallies.
    void AddTallies(int size) {
        for (int k = 0; k < kindCount_; ++k) {
            Tally& tally = tallies_[kinds_[k]];
            if (tally.amount != 0) {
                const uint64_t amount = uint64_t{tally.amount} * tally.sets;
                AddStart(tally.entry->orbit[0] * colorSets_ + tally.colorSet, amount);
                for (int i = 1; i < size; ++i) Add(set_[i], tally.entry->orbit[i] * colorSets_ + tally.colorSet, amount);
            }
            tally.sets = 0;
        }
        kindCount_ = 0;
    }

    void Record(int size, uint32_t pattern, uint32_t colors) {
        if (colors == 0) return;  // no colour in 1..5: no colour set
        // A pattern has at most ten bits; the mask tells the compiler so.
        const SetClass& entry = kSetClasses[kPatternBase[size] + (pattern & 1023u)];
        const int64_t p = static_cast<int64_t>(colors) - 1;
        AddStart(entry.orbit[0] * colorSets_ + p, entry.overcount);
        for (int i = 1; i < size; ++i) Add(set_[i], entry.orbit[i] * colorSets_ + p, entry.overcount);
    }

    void AddStart(int64_t position, uint64_t amount) {
        if (startCounts_[position] == 0) startTouched_.push_back(position);
        startCounts_[position] += amount;
    }

    void Add(int32_t node, int64_t position, uint64_t amount) {
        if constexpr (kSharedCounts) {
            if (node < privateNodes_) {
                privateCounts_[node * countsPerNode_ + position] += amount;
            } else {
                std::atomic_ref<uint64_t>(counts_[node][position]).fetch_add(amount, std::memory_order_relaxed);
            }
        } else {
            counts_[node][position] += amount;
        }
    }

    static constexpr int kKinds = 16 * kColorCodes;

    const CompactGraph& graph_;
    const std::vector<uint8_t>& colorCodes_;
    const std::vector<uint64_t*>& counts_;
    const int64_t countsPerNode_;
    const int64_t colorSets_;
    const int sizeLimit_;
    const int32_t privateNodes_;
    std::vector<uint8_t> touch_;
    std::array<std::vector<int32_t>, 5> candidates_;
    std::array<Tally, kKinds> tallies_{};
    std::array<uint8_t, kKinds> kinds_{};
    int kindCount_ = 0;
    std::vector<uint64_t> startCounts_;  // the start's counts held back, by count position
    std::vector<int64_t> startTouched_;  // the positions of startCounts_ that are not 0
    std::vector<uint64_t> privateCounts_;
    int32_t start_ = 0;
    std::pair<int64_t, int64_t> startEntries_{0, 0};  // the start's list entries
    std::span<const int32_t> above_;                  // the start's neighbours above it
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

// Memory for the workers' private counts of the busiest nodes, all workers together.
constexpr int64_t kPrivateCountBytes = int64_t{64} << 20;

// How many of the busiest nodes (the first ones in degree order) each worker counts privately.
int32_t PrivateNodeCount(int32_t nodes, int64_t countsPerNode, int threads) {
    if (threads <= 1 || countsPerNode == 0) return 0;
    const int64_t fit = kPrivateCountBytes / threads / (countsPerNode * int64_t{sizeof(uint64_t)});
    return static_cast<int32_t>(std::min<int64_t>(nodes, fit));
}

template <bool kSharedCounts>
void GrowAll(const CompactGraph& graph, const std::vector<uint8_t>& colorCodes,
             const std::vector<uint64_t*>& counts, const CountSettings& settings) {
    using Grower = SetGrower<kSharedCounts>;
    const int64_t tasks = graph.EntryCount();
    std::optional<ProgressLine> progress;
    ParallelSettings parallel;
    parallel.threads = settings.threads;
    parallel.chunk = 1;
    if (settings.showProgress) {
        progress.emplace(tasks);
        parallel.onTick = [&](int64_t done) { progress->Update(done); };
    }
    const int64_t countsPerNode = int64_t{OrbitCountForSizeLimit(settings.sizeLimit)} * settings.colorSets;
    const int32_t privateNodes = PrivateNodeCount(graph.NodeCount(), countsPerNode, settings.threads);
    std::vector<std::unique_ptr<Grower>> growers(static_cast<size_t>(std::max(settings.threads, 1)));
    ParallelFor(
        tasks, parallel,
        [&](int worker) -> Grower& {
            growers[worker] = std::make_unique<Grower>(graph, colorCodes, counts, countsPerNode, settings.colorSets,
                                                       settings.sizeLimit, privateNodes);
            return *growers[worker];
        },
        [](Grower& grower, int64_t entry) { grower.GrowTask(entry); }, [](Grower& grower) { grower.Finish(); });
    if (privateNodes == 0) return;
    ParallelSettings merge;
    merge.threads = settings.threads;
    ParallelFor(
        privateNodes, merge, [](int) { return 0; },
        [&](int, int64_t node) {
            uint64_t* total = counts[node];
            for (const auto& grower : growers) {
                if (grower == nullptr) continue;
                const uint64_t* own = grower->PrivateCounts().data() + node * countsPerNode;
                for (int64_t k = 0; k < countsPerNode; ++k) total[k] += own[k];
            }
        });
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
    if (settings.threads > 1) {
        GrowAll<true>(graph, colorCodes, counts, settings);
    } else {
        GrowAll<false>(graph, colorCodes, counts, settings);
    }
}
