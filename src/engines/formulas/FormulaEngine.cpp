#include "engines/formulas/FormulaEngine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/SubgraphOrbitMatrix.h"
#include "counts/ColorParts.h"
#include "counts/ColorSetMobius.h"
#include "counts/ColorSets.h"
#include "counts/WithinSetRuns.h"
#include "engines/formulas/ColorGroupedNeighbors.h"
#include "engines/formulas/ColorSplitLowerOrbits.h"
#include "engines/formulas/ColorSplitStructures.h"
#include "engines/formulas/FiveNodeCounts.h"
#include "engines/formulas/FormulaGraph.h"
#include "engines/formulas/NodeRows.h"
#include "engines/formulas/NonInducedOrbits.h"
#include "util/ProgressLine.h"
#include "util/SystemLimits.h"
#include "util/WorkerTeam.h"

namespace {

// Per colour class (0: no colour in 1..5, c: colour c), weight(i) summed
// over the nodes i of that class.
template <typename Weight>
std::array<double, 6> SumByColorClass(const Palette& palette, Weight weight) {
    std::array<double, 6> byClass{};
    for (size_t i = 0; i < palette.bits.size(); ++i) {
        const uint32_t bit = palette.bits[i];
        byClass[bit == 0 ? 0 : std::countr_zero(bit) + 1] += weight(i);
    }
    return byClass;
}

// What the part of colour set q holds of such sums: its colours' nodes and
// those without a colour in 1..5, which are in every part.
double SumInPart(const std::array<double, 6>& byClass, uint32_t q) {
    double held = byClass[0];
    for (int c = 0; c < 5; ++c) {
        if ((q >> c) & 1) held += byClass[c + 1];
    }
    return held;
}

// The same summed over every part counted (the empty set's among them where
// some node has no colour in 1..5).
double OverEveryPart(const std::array<double, 6>& byClass, const Palette& palette, int sizeLimit) {
    double total = palette.uncolored ? SumInPart(byClass, 0) : 0.0;
    for (uint32_t q = 1; q < 32; ++q) {
        if (IsCountedSet(q, palette, sizeLimit)) total += SumInPart(byClass, q);
    }
    return total;
}

// A node's run of 73 counts holds its counts of orbits 0..14 and every
// five-node sum while it is lent as work space (ColorSetCounts::WorkRows).
static_assert(15 + FiveNodeCounts::kHotSums + FiveNodeCounts::kColdSums <= kOrbitCount);

// The counts of one run, computed in Int and stored in Store (the count
// table's width; Int is at least as wide). CountEverySet counts the induced
// occurrences of every node in the part allowed by each colour set q (the
// empty set only when some node has no colour in 1..5), keeping them in the
// node's own row, in its run of q (WithinSetRuns: set by set, so each
// part's counts of a node are one contiguous run) or in uncolored_ (q = 0,
// by node and orbit); then SplitByExactColorSets reads each node's row
// whole and writes it back in the table's layout.
template <typename Int, typename Store>
class ColorSetCounts {
public:
    ColorSetCounts(const Network& network, const Palette& palette, const CountSettings& settings,
                   CountTable& table, WorkerTeam& workers)
        : network_(network), table_(table), palette_(palette), M_(settings.colorSets), sizeLimit_(settings.sizeLimit),
          orbits_(OrbitCountForSizeLimit(settings.sizeLimit)), runs_(orbits_, palette.present), workers_(workers) {
        grouped_.emplace(network, palette.bits, workers);
        if (settings.showProgress) progress_.emplace();
        lentRunStart_ = LentRunStart();
    }

    void CountEverySet() {
        GuessWork();
        TouchTable();
        if (palette_.uncolored) uncolored_.assign(network_.nodes.size() * orbits_, 0);
        // With more than one set, the five-node structures that take
        // nothing from the part around them are counted once for all sets,
        // into the sets' runs (not with one colour set, whose parts lend the
        // runs as work space in their own numbering).
        const std::vector<uint32_t> parts = HeldSets();
        sharedOnce_ = sizeLimit_ == 5 && M_ > 1 && parts.size() > 1;
        five_.LeaveSharedStructuresOut(sharedOnce_);
        if (sharedOnce_) {
            CountSharedStructuresOnce(parts);
            GiveBackFreedMemory();  // the workers' scratch, freed into their own heaps
        }
        // Every table sized for the whole network at once (their memory
        // untouched until a part uses it), so that no larger part moves them.
        if (sizeLimit_ < 5) counter_.Reserve(network_.Size(), grouped_->Slots());
        if (sizeLimit_ == 5) five_.Reserve(network_.Size(), grouped_->Slots(), LendingFor(false) == Lending::kFlat);
        if (LendingFor(false) == Lending::kNone) rows_.reserve(network_.nodes.size());
        for (uint32_t q : parts) CountSet(q, q == parts.back());
        ShowProgress(0);
    }

    // Up to four nodes: every colour set in one pass over the whole network
    // (ColorSplitLowerOrbits), each node's counts within every allowing set
    // turned into induced ones, split into exact sets and stored at once.
    void CountInOnePass() {
        const std::vector<uint32_t> held = HeldSets();  // the allowing sets the split reads
        graph_.Build(*grouped_, 31, workers_);
        grouped_.reset();
        const std::vector<uint8_t> bits = BitsOfGraphNodes();
        const ExactColorSets inversion(palette_.present, sizeLimit_);
        BasicColorSplitLowerOrbits<Int> lower;
        lower.Count(graph_, bits, held, sizeLimit_, workers_,
                    [&](int, int32_t v, typename BasicColorSplitLowerOrbits<Int>::BySet& bySet) {
            for (uint32_t q : held) InducedFromNonInduced<15>(bySet[q]);
            inversion.ApplyToRows(bySet);
            // Every exact count fits Store (CountBound.h), so narrowing is exact.
            const int64_t node = graph_.NodeIndex(v);
            StoreExactCounts(table_.Row<Store>(node), ClassOf(node), runs_, table_.Layout(), bySet);
        });
        ShowProgress(0);
    }

    // Replaces every node's "colours within q" counts by "colours exactly p"
    // counts.
    void SplitByExactColorSets() {
        if (orbits_ <= 15) {
            SplitByExactColorSets<15>();
        } else {
            SplitByExactColorSets<kOrbitCount>();
        }
    }

private:
    // The allowing sets counted: 0 when some node has no colour in 1..5,
    // then every non-empty set of colours present that a graphlet can hold.
    std::vector<uint32_t> HeldSets() const {
        std::vector<uint32_t> held;
        if (palette_.uncolored) held.push_back(0);
        for (uint32_t q = 1; q < 32; ++q) {
            if (IsCountedSet(q, palette_, sizeLimit_)) held.push_back(q);
        }
        return held;
    }

    // The colour bit of every node of graph_, in its numbering.
    std::vector<uint8_t> BitsOfGraphNodes() const {
        std::vector<uint8_t> bits(static_cast<size_t>(graph_.Size()));
        for (int32_t v = 0; v < graph_.Size(); ++v) bits[v] = palette_.bits[graph_.NodeIndex(v)];
        return bits;
    }

    int ClassOf(int64_t node) const { return ColorClassOfBit(palette_.bits[node]); }

    // The run of node `node`'s counts within set q; none where the node's
    // row keeps none (its counts within q are not needed).
    SetRun<Store> RunOf(int64_t node, uint32_t q) {
        if (q == 0) return {uncolored_.data() + node * orbits_, 0};
        return RunOfSet(table_.Row<Store>(node), ClassOf(node), q, runs_);
    }

    // The runs of a part's nodes lie a row apart in the table, each a miss
    // when its counts are stored (most of the time of storing them, with
    // 31 sets): the next node's run (nodes mostly come in order) is fetched
    // while this one's counts are made.
    [[gnu::always_inline]] void FetchRun(const SetRun<Store>& run) const {
        if (!run) return;
        const auto* bytes = reinterpret_cast<const char*>(run.at);
        const size_t size = static_cast<size_t>(orbits_ - run.first) * sizeof(Store);
        for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at, 1);
        __builtin_prefetch(bytes + size - 1, 1);
    }

    // The shared structures of every held set, from one pass over the whole
    // network, into each set's run of each node (added to the part's counts
    // there).
    void CountSharedStructuresOnce(std::span<const uint32_t> held) {
        graph_.Build(*grouped_, 31, workers_);
        const RunsBySet<Store> runs{&table_, &runs_, palette_.bits, uncolored_.data(), orbits_};
        CountSharedStructuresBySet<Store>(graph_, BitsOfGraphNodes(), held, workers_, runs);
    }

    // The split with room for `width` orbits per colour set.
    template <size_t width>
    void SplitByExactColorSets() {
        const ExactColorSets inversion(palette_.present, sizeLimit_);
        std::vector<uint32_t> held;  // the non-empty sets of colours present that a graphlet can hold
        for (uint32_t q = 1; q < 32; ++q) {
            if (IsCountedSet(q, palette_, sizeLimit_)) held.push_back(q);
        }
        // Per worker, bySet[q][o].
        using BySet = std::array<std::array<Store, width>, 32>;
        std::vector<BySet> scratch(workers_.Count(), BySet{});
        workers_.ForEach(network_.Size(), [&](int worker, int64_t node) {
            SplitRowByExactColorSets(table_.Row<Store>(node), ClassOf(node),
                                     uncolored_.empty() ? nullptr : uncolored_.data() + node * orbits_, held, runs_,
                                     table_.Layout(), inversion, scratch[worker]);
        }, 256);
    }

    // Counts the part of colour set q into uncolored_ (q = 0) or the run of
    // set q in each node's vector (a node outside the part keeps its 0s);
    // the last part of the run is `last`.
    void CountSet(uint32_t q, bool last) {
        const double partWork = PartWork(q);
        ShowProgress(0);
        // The last part (the largest) takes the memory of everything kept
        // for the next one: the colour-grouped lists, and rows_ where the
        // table lends the room instead.
        graph_.Build(*grouped_, q, workers_);
        if (last) {
            grouped_.reset();
            if (LendingFor(true) != Lending::kNone) rows_ = {};
            // The tables of the parts before the last grew part by part, each
            // growth leaving the smaller table's memory free but resident in
            // the heap of the thread that had it, where the last part's
            // tables, of other sizes, do not reuse it (bench/DECISIONS.md).
            GiveBackFreedMemory();
        }
        // Shares of the part's time measured on a large sparse network: at
        // size limit 5 the five-node counts take four fifths of it.
        const bool five = sizeLimit_ == 5;
        ShowProgress((five ? 0.05 : 0.1) * partWork);
        const Lending lent = LendingFor(last);
        const NodeRowsOf<Int> work = WorkRows(q, lent);
        // At size limit 5 the five-node counts' sums hold the counts of
        // orbits 0..14 as well: they fill them in.
        if (!five) counter_.Count(graph_, sizeLimit_, workers_, work);
        five_.PutLowerOrbitsInto(five ? work : NodeRowsOf<Int>{});
        ShowProgress((five ? 0.15 : 0.9) * partWork);
        // Orbits 0..72 of one node: its counts within q, narrowed to Store
        // (every count within q fits it, CountBound.h).
        auto store = [&](int32_t v, const Int* induced) {
            const int64_t node = graph_.NodeIndex(v);
            if constexpr (std::is_same_v<Int, Store>) {
                if (lent == Lending::kFlat) return static_cast<void>(std::copy_n(induced, orbits_, work[v]));
            }
            if (q == 0) {
                std::copy(induced, induced + orbits_, uncolored_.data() + node * orbits_);
            } else if (const SetRun<Store> run = RunOf(node, q)) {
                for (int o = run.first; o < orbits_; ++o) run[o] = static_cast<Store>(induced[o]);
            }
        };
        if (five) {
            // The sums beside the counts of orbits 0..14 where the table lends
            // the room (see WorkRows), else in the five-node counts' own storage.
            using Five = BasicFiveNodeCounts<Int>;
            NodeRowsOf<Int> hot, cold;
            if (lent == Lending::kFlat) {
                hot = work.From(15), cold = work.From(15 + Five::kHotSums);
            }
            // Each node's five-node row goes to the table as it is finished.
            five_.CountInto(graph_.Adjacency(), {work.base, work.stride, work.place}, workers_,
                            [&](int, int32_t v, const FiveNodeRowOf<Int>& fiveRow) {
                if (lent != Lending::kFlat && v + 1 < graph_.Size()) FetchRun(RunOf(graph_.NodeIndex(v + 1), q));
                std::array<Int, kOrbitCount> all;
                std::copy_n(work[v], 15, all.begin());
                std::copy(fiveRow.begin(), fiveRow.end(), all.begin() + 15);
                if (sharedOnce_) {
                    if (const SetRun<Store> shared = RunOf(graph_.NodeIndex(v), q)) {
                        for (int o : kSharedOrbits) all[o] += static_cast<Int>(shared[o]);
                    }
                }
                InducedFromNonInducedAllOrbits(all);
                store(v, all.data());
            }, hot, cold);
            ShowProgress(0.95 * partWork);
        } else {
            workers_.ForEach(graph_.Size(), [&](int, int64_t v) {
                OrbitRowOf<Int> row;
                std::copy_n(work[static_cast<int32_t>(v)], 15, row.begin());
                InducedFromNonInduced<15>(row);
                store(static_cast<int32_t>(v), row.data());
            }, 512);
        }
        if constexpr (std::is_same_v<Int, Store>) {
            if (lent == Lending::kFlat) MoveRunsToNodes(work.base);
        }
        workDone_ += partWork;
    }

    // Each node's run for part q, in its row of the table (of uncolored_
    // for q = 0), is written by nothing else until its counts
    // in q are final, so where the counts are computed in the stored type it
    // is lent as work space. With one colour set the runs lie back to back,
    // and the part's first Size() runs serve its nodes in the part's own
    // numbering (kFlat), so that the passes reach every sum without looking
    // up the node's index: run v holds node v's counts of orbits 0..14, at
    // size limit 5 its hot sums and its cold sums after them, then its final
    // counts, which MoveRunsToNodes puts in the node's own row at the end.
    // With more sets the runs lie a row apart (9 KiB with 31 sets), too far
    // apart for the enumerations' adds, so only the counts of orbits 0..14 go
    // into the node's own run (kRuns), and only in the last part, whose
    // tables are the largest: each run is a miss in the cache and the TLB,
    // and reaching the runs six times per node in every part costs more than
    // the tables it saves (bench/DECISIONS.md). The other parts keep them in
    // rows_, given back before the last part.
    // The rows must be of one length for either, and the runs of the last
    // part lie at one place in each (LentRunStart).
    enum class Lending { kNone, kRuns, kFlat };
    Lending LendingFor(bool lastPart) const {
        if (!std::is_same_v<Int, Store> || orbits_ < 15) return Lending::kNone;
        if (M_ == 1 && table_.Stride() == orbits_) return Lending::kFlat;
        return lastPart && lentRunStart_ >= 0 ? Lending::kRuns : Lending::kNone;
    }

    // Where every node of the last part keeps its run of that part, when
    // that is one place in rows of one length with room for 15 counts;
    // else -1.
    int64_t LentRunStart() const {
        const std::vector<uint32_t> parts = HeldSets();
        if (parts.empty() || parts.back() == 0 || table_.Stride() <= 0) return -1;
        const uint32_t last = parts.back();
        int64_t start = -1;
        for (int cls = 0; cls < CountLayout::kClasses; ++cls) {
            const bool inPart = cls == 0 ? palette_.uncolored : ((last & palette_.present) >> (cls - 1)) & 1;
            if (!inPart) continue;
            if (!runs_.Holds(cls, last) || orbits_ - runs_.FirstOrbit(cls, last) < 15) return -1;
            if (start >= 0 && start != runs_.Start(cls, last)) return -1;
            start = runs_.Start(cls, last);
        }
        return start;
    }

    // Where the counts of orbits 0..14 of part q, and at size limit 5 the
    // five-node sums after them, are kept until each node's counts are final.
    NodeRowsOf<Int> WorkRows(uint32_t q, Lending lent) {
        if constexpr (std::is_same_v<Int, Store>) {
            if (lent == Lending::kFlat) return {q == 0 ? uncolored_.data() : table_.Row<Store>(0), orbits_};
            if (lent == Lending::kRuns) {
                if (q == 0) return {uncolored_.data(), orbits_, graph_.NodeIndices()};
                return {table_.Row<Store>(0) + lentRunStart_, table_.Stride(), graph_.NodeIndices()};
            }
        }
        rows_.resize(static_cast<size_t>(graph_.Size()));
        return {rows_.empty() ? nullptr : rows_.front().data(), 15};
    }

    // Moves the run of part node v (run v of `runs`) to the row of its
    // network node, following each chain of moves once with one run in
    // hand; the runs that no part node moves into end as zeros.
    void MoveRunsToNodes(Store* runs) {
        const int32_t size = graph_.Size();
        const int64_t width = orbits_;
        std::vector<bool> moved(static_cast<size_t>(size)), filled(static_cast<size_t>(size));
        std::vector<Store> held(static_cast<size_t>(width));
        for (int32_t first = 0; first < size; ++first) {
            if (moved[first]) continue;
            std::copy_n(runs + first * width, width, held.begin());
            for (int32_t at = first;;) {
                moved[at] = true;
                const int32_t to = graph_.NodeIndex(at);
                Store* target = runs + to * width;
                if (to < size) filled[to] = true;
                if (to < size && !moved[to]) {
                    std::swap_ranges(held.begin(), held.end(), target);
                    at = to;
                } else {
                    std::copy(held.begin(), held.end(), target);
                    break;
                }
            }
        }
        workers_.ForEach(size, [&](int, int64_t v) {
            if (!filled[v]) std::fill_n(runs + v * width, width, Store{0});
        }, 4096);
    }

    // Has the workers touch the table's pages first, each a run of 2 MiB at
    // a time, so that the parts' scattered first writes do not all fault
    // pages of the same page tables at once.
    void TouchTable() {
        if (network_.Size() == 0) return;
        auto* first = reinterpret_cast<volatile unsigned char*>(table_.Row<Store>(0));
        const int64_t bytes = table_.Slots() * static_cast<int64_t>(sizeof(Store));
        constexpr int64_t kRun = int64_t{1} << 21, kPage = 4096;
        workers_.ForEach((bytes + kRun - 1) / kRun, [&](int, int64_t run) {
            const int64_t end = std::min(bytes, (run + 1) * kRun);
            for (int64_t at = run * kRun; at < end; at += kPage) first[at] = 0;
        }, 1);
    }

    // The progress line's guess at the work: each colour set's part costs its
    // nodes and list entries (counted as if every neighbour were in the part),
    // and the split into exact colour sets a tenth of all parts.
    void GuessWork() {
        workOfColor_ = SumByColorClass(palette_, [&](size_t i) { return 1.0 + network_.nodes[i].neighbors.size(); });
        totalWork_ = 1.1 * OverEveryPart(workOfColor_, palette_, sizeLimit_);
    }

    double PartWork(uint32_t q) const { return SumInPart(workOfColor_, q); }

    // Shows the share done, `partDone` of the current part included.
    void ShowProgress(double partDone) {
        if (progress_ && totalWork_ > 0) progress_->Update((workDone_ + partDone) / totalWork_);
    }

    const Network& network_;
    CountTable& table_;
    const Palette& palette_;
    const int64_t M_;
    const int sizeLimit_;
    const int orbits_;
    const WithinSetRuns runs_;
    int64_t lentRunStart_ = -1;
    WorkerTeam& workers_;
    std::optional<ColorGroupedNeighbors> grouped_;  // until the last part is built
    FormulaGraph graph_;
    BasicNonInducedOrbits<Int> counter_;
    std::vector<OrbitRowOf<Int>> rows_;
    BasicFiveNodeCounts<Int> five_;
    std::vector<Store> uncolored_;
    bool sharedOnce_ = false;  // some structures are counted once for every set (CountSharedStructuresOnce)
    std::optional<ProgressLine> progress_;  // only while standard error is a terminal
    std::array<double, 6> workOfColor_{};    // per colour (0: none in 1..5): nodes and list entries
    double totalWork_ = 0;
    double workDone_ = 0;
};

// Every worker keeps marks and counters indexed by node: 9 bytes a node in
// the four-node counts of one part, 33 in its five-node counts (which take
// their place at size limit 5), 29 in the colour split up to four nodes, 48
// in the five-node structures counted once for every colour set.
uint64_t WorkerBytesPerNode(int sizeLimit, bool severalSets) {
    if (sizeLimit == 5) return severalSets ? 48 : 33;
    return severalSets ? 29 : 9;
}

// The workers after the first keep their marks within 64 MB plus 64 bytes
// per node and edge: on long sparse networks (a path of a million nodes)
// 15 workers' marks would outweigh the network's own tables, while each
// worker there has little to count.
int WorkersWhoseMarksFit(uint64_t nodes, uint64_t edges, uint64_t bytesPerNode) {
    const uint64_t allowance = (uint64_t{64} << 20) + 64 * (nodes + edges);
    return static_cast<int>(std::min<uint64_t>(1 + allowance / std::max<uint64_t>(bytesPerNode * nodes, 1),
                                               std::numeric_limits<int>::max()));
}

// One worker per slotsPerWorker neighbour slots that the parts read, no more
// than whose marks fit the allowance above, and no more than fit in memory
// beside the engine's own tables. Those (measured on the test networks, with
// room to spare) take about 512 bytes per node and 32 per slot up to four
// nodes, 2 KiB and 64 for five; each worker's scratch at most 128 bytes per
// node.
int WorkersFor(const Network& network, const Palette& palette, int sizeLimit, bool severalSets, int threads,
               int64_t slotsPerWorker) {
    int64_t slots = 0;
    for (const Node& node : network.nodes) slots += static_cast<int64_t>(node.neighbors.size());
    const auto nodes = static_cast<uint64_t>(network.nodes.size());
    const int marksFit = WorkersWhoseMarksFit(nodes, static_cast<uint64_t>(slots / 2),
                                              WorkerBytesPerNode(sizeLimit, severalSets));
    // Each node's list read once for every counted part that holds it: a
    // network in five colours reads its lists about sixteen times over.
    const auto work = static_cast<int64_t>(OverEveryPart(
        SumByColorClass(palette, [&](size_t i) { return static_cast<double>(network.nodes[i].neighbors.size()); }),
        palette, sizeLimit));
    const uint64_t shared = sizeLimit == 5 ? nodes * 2048 + static_cast<uint64_t>(slots) * 64
                                           : nodes * 512 + static_cast<uint64_t>(slots) * 32;
    return StageWorkers(std::min(std::max(threads, 1), marksFit), static_cast<double>(work),
                        static_cast<double>(std::max<int64_t>(slotsPerWorker, 1)), shared, nodes * 128);
}

// The five-node counts keep their per-edge values in 32 bits in 64-bit
// arithmetic, which holds them up to this degree; the count bound sends
// every network with a degree of about 39,000 or more at size limit 5 to
// the wide arithmetic already, so this only makes sure of it.
constexpr int64_t kNarrowFiveNodeDegree = BasicFiveNodeCounts<uint64_t>::kLargestNarrowDegree;

bool HasDegreeAbove(const Network& network, int64_t degree) {
    return std::any_of(network.nodes.begin(), network.nodes.end(),
                       [&](const Node& node) { return static_cast<int64_t>(node.neighbors.size()) > degree; });
}

template <typename Int, typename Store>
void CountInWidth(const Network& network, const Palette& palette, const CountSettings& settings, CountTable& table,
                  WorkerTeam& workers) {
    ColorSetCounts<Int, Store> counts(network, palette, settings, table, workers);
    // One colour set is one pass either way, and the per-set pass is the leaner.
    if (settings.sizeLimit <= 4 && CountedSets(palette, settings.sizeLimit) > 1) {
        counts.CountInOnePass();
        return;
    }
    counts.CountEverySet();
    counts.SplitByExactColorSets();
}

}  // namespace

void FormulaEngine::Count(const Network& network, const CountSettings& settings, CountTable& table) {
    if (settings.colorSets <= 0 || network.nodes.empty()) return;
    const Palette palette = ReadPalette(network);
    // Parts of several colour sets (the uncoloured nodes' own among them).
    const bool severalSets = CountedSets(palette, settings.sizeLimit) + (palette.uncolored ? 1 : 0) > 1;
    WorkerTeam workers(WorkersFor(network, palette, settings.sizeLimit, severalSets, settings.threads, slotsPerWorker_));
    if (table.Wide()) {
        CountInWidth<WideCount, WideCount>(network, palette, settings, table, workers);
    } else if (settings.wideArithmetic || (settings.sizeLimit == 5 && HasDegreeAbove(network, kNarrowFiveNodeDegree))) {
        CountInWidth<WideCount, uint64_t>(network, palette, settings, table, workers);
    } else {
        CountInWidth<uint64_t, uint64_t>(network, palette, settings, table, workers);
    }
}
