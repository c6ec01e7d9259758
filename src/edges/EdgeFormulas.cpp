#include "edges/EdgeFormulas.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <vector>

#include "catalogue/EdgeOrbits.h"
#include "counts/AtomicAdd.h"
#include "counts/ColorParts.h"
#include "counts/ColorSetMobius.h"
#include "counts/WithinSetRuns.h"
#include "edges/CommonNeighborSums.h"
#include "edges/EdgeStructures.h"
#include "edges/FiveNodeColorBins.h"
#include "edges/FiveNodeEdgeOrbits.h"
#include "edges/FiveNodeEdgeStructures.h"
#include "edges/LowerEdgeOrbits.h"
#include "edges/PartEdgeGraph.h"
#include "util/SystemLimits.h"
#include "util/UnusedRoom.h"
#include "util/WorkerTeam.h"

namespace {

// Where the binned passes pay (bench/DECISIONS.md).
constexpr double kBinnedPartsPerTriangle = 10;

// The counts of one run in the table's width Count: every part's counts
// within its colour set, kept in each edge's row set by set (WithinSetRuns:
// a part's counts of an edge lie together), then the split of every edge's
// row by exact set into the table's layout.
template <typename Count>
class EdgeColorSetCounts {
public:
    EdgeColorSetCounts(const Network& network, const EdgeList& edges, const CountSettings& settings,
                       CountTable& table, WorkerTeam& workers)
        : ranked_(network, edges), palette_(ReadPalette(network)), edges_(edges.Count()), table_(table),
          layout_(table.Layout()), sizeLimit_(settings.sizeLimit),
          orbits_(EdgeOrbitCountForSizeLimit(settings.sizeLimit)),
          runs_(WithinSetRuns::ForEdges(orbits_, palette_.present)),
          fullClasses_(layout_.IsFull() ? EdgeClasses(network, edges) : std::vector<uint8_t>()), workers_(workers),
          wideFiveNode_(table.Wide() || ranked_.graph.NodeCount() == 0 ||
                        ranked_.graph.Degree(0) > kLargestNarrowFiveNodeDegree) {}

    void CountEveryPart() {
        std::vector<uint32_t> parts = PartsToCount(palette_, sizeLimit_);
        if (palette_.uncolored) uncolored_.assign(static_cast<size_t>(edges_ * orbits_), Count{0});
        binned_ = sizeLimit_ == 5 && !palette_.uncolored && std::popcount(palette_.present) == 5;
        if (binned_) {
            part_.Build(ranked_, palette_.present);  // the whole network
            const double partsPerTriangle = five_node_edges::MeanPartsPerTriangle(part_, ranked_.colorBit, workers_);
            binned_ = partsPerTriangle >= kBinnedPartsPerTriangle;
        }
        if (binned_) CountBinnedCopies();
        // The larger parts first, and of two as large the one of more
        // colours: a set's part is never smaller than a part within it, so
        // every part comes after the parts of the sets that hold its set. A
        // part overwrites the exact sets' bins at its own set, which no part
        // after it reads: those read only the sets within theirs. And the
        // table's pages are touched as the parts store their runs, so each
        // part gives back the memory of the room beyond its own size, which
        // no part after it uses, and the last part the passes' scratch and
        // the workers' marks too: freed in the middle of the heap, they would
        // stay resident beside the full table.
        const std::array<int64_t, 32> sizes = PartSizes();
        std::stable_sort(parts.begin(), parts.end(), [&](uint32_t a, uint32_t b) {
            if (sizes[a] != sizes[b]) return sizes[a] > sizes[b];
            return std::popcount(a) > std::popcount(b);
        });
        for (size_t i = 0; i < parts.size(); ++i) CountPart(parts[i], i + 1 == parts.size());
        GiveBackPartRoom();
    }

    // Each edge's row from "every colour within q" to "exactly colour set p".
    // With one set and every node coloured, the run of that set is already
    // the compact row (a full row keeps the set at its index in each orbit).
    void SplitByExactColorSets() {
        std::vector<uint32_t> held;
        for (uint32_t q = 1; q < 32; ++q) {
            if (IsCountedSet(q, palette_, sizeLimit_)) held.push_back(q);
        }
        if (held.size() <= 1 && uncolored_.empty() && !layout_.IsFull()) return;
        const ExactColorSets inversion(palette_.present, sizeLimit_);
        using BySet = std::array<std::array<Count, kEdgeOrbitCount>, 32>;
        std::vector<BySet> scratch(static_cast<size_t>(workers_.Count()), BySet{});
        workers_.ForEach(edges_, [&](int worker, int64_t e) {
            const Count* uncolored = uncolored_.empty() ? nullptr : uncolored_.data() + e * orbits_;
            SplitRowByExactColorSets(table_.Row<Count>(e), ClassOf(e), uncolored, held, runs_, layout_,
                                     inversion, scratch[static_cast<size_t>(worker)]);
        }, Handout::Growing(64, 256));
    }

private:
    // Edge e's class (EdgeClassOf its ends' colour classes), which says where
    // its runs lie; a compact table keeps it by row.
    int ClassOf(int64_t e) const {
        return layout_.IsFull() ? fullClasses_[static_cast<size_t>(e)] : table_.ClassOf(e);
    }

    // Adds to the rows' slots of the binned values' orbits, at exact sets.
    struct TableSink {
        EdgeColorSetCounts& counts;
        const bool shared;

        void Add(int32_t partEdge, int value, uint32_t set, uint64_t amount) {
            const int32_t e = counts.part_.ListEdgeOf(partEdge);
            const int32_t slot = counts.runs_.SlotOf(counts.ClassOf(e), set, five_node_edges::kBinnedOrbit[value]);
            AddShared(counts.table_.template Row<Count>(e)[slot], Count{amount}, shared);
            std::atomic_ref<uint8_t> binned(counts.binnedAt_[static_cast<size_t>(e)]);
            if (binned.load(std::memory_order_relaxed) == 0) binned.store(1, std::memory_order_relaxed);
        }
    };

    // The values of FiveNodeColorBins.h for every exact colour set p, over the
    // whole network (part_ now), into the rows at their orbits in the runs
    // of p (0 before).
    void CountBinnedCopies() {
        workers_.ForEach(edges_, [&](int, int64_t e) {
            Count* row = table_.Row<Count>(e);
            const int cls = ClassOf(e);
            for (uint32_t p = 1; p < 32; ++p) {
                const SetRun<Count> run = RunOfSet(row, cls, p, runs_);
                if (!run) continue;
                for (const int32_t o : five_node_edges::kBinnedOrbit) {
                    if (o >= run.first) run[o] = Count{0};
                }
            }
        }, Handout::Growing(64, 256));
        binnedAt_.assign(static_cast<size_t>(edges_), 0);
        CountEdgeStructures(part_, 3, workers_, values_);
        TableSink sink{*this, workers_.Count() > 1};
        five_node_edges::ColorBinnedCopies<TableSink>(part_, ranked_.colorBit, values_.triangles, workers_, sink)
            .Count();
    }

    // The edges of the part of every colour set: those whose ends' colours
    // lie within it (a node without a colour in 1..5 is in every part).
    std::array<int64_t, 32> PartSizes() const {
        std::array<int64_t, 32> byEnds{};
        const CompactGraph& graph = ranked_.graph;
        for (int32_t v = 0; v < graph.NodeCount(); ++v) {
            for (const int32_t u : graph.Neighbors(v)) {
                if (u > v) ++byEnds[ranked_.colorBit[static_cast<size_t>(u)] | ranked_.colorBit[static_cast<size_t>(v)]];
            }
        }
        std::array<int64_t, 32> sizes{};
        for (uint32_t q = 0; q < 32; ++q) {
            for (uint32_t ends = 0; ends < 32; ++ends) {
                if ((ends & ~q) == 0) sizes[q] += byEnds[ends];
            }
        }
        return sizes;
    }

    // The memory of the room of the part's graph and per-edge values beyond
    // this part's size; the room itself stays, for the next part.
    void ReleaseUnusedPartRoom() {
        part_.ReleaseUnusedRoom();
        for (std::vector<uint64_t>* byEdge :
             {&values_.triangles, &values_.commonDeg, &values_.sides, &values_.cycles, &values_.cliques}) {
            ReleaseUnusedRoom(*byEdge);
        }
        for (std::vector<uint64_t>* byEdge : FiveNodeValuesByEdge(five_)) ReleaseUnusedRoom(*byEdge);
        ReleaseUnusedRoom(five_.side);
    }

    // The room of the part's graph and per-edge values, once the parts are counted.
    void GiveBackPartRoom() {
        part_ = PartEdgeGraph{};
        values_ = EdgeStructureValues();
        five_ = FiveNodeEdgeValues();
    }

    // The binned values of the part of colour set q at a block's edges: the sum
    // of its exact sets within q (0, as they are left, where the edge has
    // none), read with the block, whose rows are fetched.
    void ReadBinnedValues(uint32_t q, std::span<const PartEdge> edges) {
        const auto values = five_node_edges::BinnedValuesOf(five_);
        for (const PartEdge& edge : edges) {
            const int32_t e = part_.ListEdgeOf(edge.e);
            if (binnedAt_[static_cast<size_t>(e)] == 0) continue;
            const Count* row = table_.Row<Count>(e);
            const int cls = ClassOf(e);
            for (int k = 0; k < five_node_edges::kBinnedValues; ++k) {
                (*values[k])[static_cast<size_t>(edge.e)] = SumWithin(row, cls, five_node_edges::kBinnedOrbit[k], q);
            }
        }
    }

    // The sum of a row's counts at orbit o over the sets p within q, each in
    // the run of p.
    uint64_t SumWithin(const Count* row, int cls, int32_t o, uint32_t q) const {
        uint64_t sum = 0;
        for (uint32_t p = q; p != 0; p = (p - 1) & q) {
            if (runs_.Holds(cls, p) && o >= runs_.FirstOrbit(cls, p)) {
                sum += static_cast<uint64_t>(row[runs_.SlotOf(cls, p, o)]);
            }
        }
        return sum;
    }

    // The part of colour set q: its edges' induced counts within q, into
    // their rows at q's index (uncolored_ for q = 0), a block of edges at a
    // time.
    void CountPart(uint32_t q, bool giveBackScratch) {
        part_.Build(ranked_, q);
        CountEdgeStructures(part_, sizeLimit_, workers_, values_);
        if (sizeLimit_ == 5) {
            CountFiveNodeEdgeStructures(part_, values_, workers_, five_, binned_);
            while (finders_.size() < static_cast<size_t>(workers_.Count())) finders_.emplace_back(part_.Size());
        }
        ReleaseUnusedPartRoom();
        if (giveBackScratch) {  // no part after this one: its marks too
            values_.marks.reset();
            five_.marks.reset();
            GiveBackFreedMemory();
        }
        const int64_t blocks = (part_.EdgeCount() + kBatchEdges - 1) / kBatchEdges;
        workers_.ForEach(blocks, [&](int worker, int64_t block) {
            std::array<PartEdge, kBatchEdges> edges;
            const int32_t first = static_cast<int32_t>(block * kBatchEdges);
            const int32_t count = static_cast<int32_t>(std::min<int64_t>(kBatchEdges, part_.EdgeCount() - first));
            for (int32_t i = 0; i < count; ++i) {
                const auto [u, v] = part_.EndsOf(first + i);
                edges[i] = {u, v, first + i};
                FetchEdge(q, v, first + i);
            }
            // The next block (mostly this worker's too) is fetched while this
            // one is counted.
            const int32_t next = first + count;
            const auto nextEnd = static_cast<int32_t>(std::min<int64_t>(next + kBatchEdges, part_.EdgeCount()));
            for (int32_t e = next; e < nextEnd; ++e) FetchEdge(q, part_.EndsOf(e).second, e);
            CountBlock(q, std::span<const PartEdge>(edges.data(), static_cast<size_t>(count)), worker);
        }, Handout::Growing(64, 4));
        for (CommonNeighborFinder& finder : finders_) finder.Release(part_);
    }

    // The induced counts of a block of the part's edges, stored.
    void CountBlock(uint32_t q, std::span<const PartEdge> edges, int worker) {
        if (sizeLimit_ < 5) {
            for (const PartEdge& edge : edges) {
                const std::array<Count, kLowerEdgeOrbits> lower =
                    InducedLowerEdgeOrbits<Count>(QuantitiesAt(edge.u, edge.v, edge.e), orbits_);
                Store(q, part_.ListEdgeOf(edge.e), lower, {});
            }
        } else if (wideFiveNode_) {
            CountFiveNodeBlock<WideCount>(q, edges, finders_[static_cast<size_t>(worker)]);
        } else {
            CountFiveNodeBlock<uint64_t>(q, edges, finders_[static_cast<size_t>(worker)]);
        }
    }

    // A block's upper ends are spread over the part, and its rows over the
    // table: the values of an edge's upper end v and the run of q in its row
    // are fetched ahead, for a whole block at once, so that the misses overlap.
    void FetchEdge(uint32_t q, int32_t v, int32_t e) const {
        __builtin_prefetch(&values_.degreeSum[static_cast<size_t>(v)]);
        __builtin_prefetch(&values_.nodeTriangles[static_cast<size_t>(v)]);
        if (sizeLimit_ == 5) {
            const char* sums = reinterpret_cast<const char*>(&five_.nodes[static_cast<size_t>(v)]);
            __builtin_prefetch(sums);
            __builtin_prefetch(sums + sizeof(FiveNodeSums) - 1);
        }
        if (q == 0) return;
        const int32_t edge = part_.ListEdgeOf(e);
        if (const SetRun<Count> run = RunOfSet(table_.Row<Count>(edge), ClassOf(edge), q, runs_)) {
            const char* at = reinterpret_cast<const char*>(run.at);
            const size_t bytes = static_cast<size_t>(orbits_ - run.first) * sizeof(Count);
            for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(at + offset, 1);
        }
    }

    // The same at size limit 5, the five-node counts computed in Int.
    template <typename Int>
    void CountFiveNodeBlock(uint32_t q, std::span<const PartEdge> edges, CommonNeighborFinder& finder) {
        if (binned_) ReadBinnedValues(q, edges);
        EdgeBatch<Int, kLowerEdgeOrbits> nonInduced{};
        std::array<std::array<Count, kLowerEdgeOrbits>, kBatchEdges> lower;
        std::array<CommonNeighborSums, kBatchEdges> common;
        for (size_t i = 0; i < edges.size(); ++i) {
            common[i] = finder.SumsAt(part_, values_, five_.side, edges[i].e, edges[i].u, edges[i].v);
            const EdgeQuantities quantities = QuantitiesAt(edges[i].u, edges[i].v, edges[i].e);
            const std::array<Int, kLowerEdgeOrbits> counts =
                NonInducedLowerEdgeOrbits<Int>(quantities, kLowerEdgeOrbits);
            for (int o = 0; o < kLowerEdgeOrbits; ++o) nonInduced[o][i] = counts[o];
            lower[i] = InducedLowerEdgeOrbits<Count>(quantities, kLowerEdgeOrbits);
        }
        EdgeBatch<Int, kFiveNodeEdgeOrbits> five;
        InducedFiveNodeEdgeOrbits<Int>(values_, five_, edges, std::span<const CommonNeighborSums>(common), nonInduced,
                                       five);
        for (size_t i = 0; i < edges.size(); ++i) {
            std::array<Count, kFiveNodeEdgeOrbits> fiveAt;
            // Every count fits Count, so narrowing keeps it.
            for (int k = 0; k < kFiveNodeEdgeOrbits; ++k) fiveAt[k] = static_cast<Count>(five[k][i]);
            Store(q, part_.ListEdgeOf(edges[i].e), lower[i], fiveAt);
        }
    }

    EdgeQuantities QuantitiesAt(int32_t u, int32_t v, int32_t e) const {
        const EdgeStructureValues& s = values_;
        const bool four = sizeLimit_ >= 4;
        return {static_cast<uint64_t>(part_.Degree(u)), static_cast<uint64_t>(part_.Degree(v)),
                four ? s.degreeSum[u] : 0, four ? s.degreeSum[v] : 0,
                four ? s.nodeTriangles[u] : 0, four ? s.nodeTriangles[v] : 0,
                s.triangles[e], s.commonDeg[e], s.sides[e], s.cycles[e], s.cliques[e]};
    }

    // An edge's counts within q: orbits 0..11 from `lower`, 12..67 from `five`.
    void Store(uint32_t q, int32_t e, const std::array<Count, kLowerEdgeOrbits>& lower,
               const std::array<Count, kFiveNodeEdgeOrbits>& five) {
        const auto at = [&](int o) { return o < kLowerEdgeOrbits ? lower[o] : five[o - kLowerEdgeOrbits]; };
        if (q == 0) {
            for (int o = 0; o < orbits_; ++o) uncolored_[static_cast<size_t>(int64_t{e} * orbits_ + o)] = at(o);
            return;
        }
        // The run of q holds the orbits whose graphlets can carry q's colours
        // (every exact set inverted from them lies within q), a final run of
        // the orbit numbers; a row of an edge whose ends are not both in q
        // has none.
        if (const SetRun<Count> run = RunOfSet(table_.Row<Count>(e), ClassOf(e), q, runs_)) {
            for (int o = run.first; o < orbits_; ++o) run[o] = at(o);
        }
    }

    const RankedEdges ranked_;
    const Palette palette_;
    const int64_t edges_;
    CountTable& table_;
    const CountLayout& layout_;
    const int sizeLimit_;
    const int32_t orbits_;
    const WithinSetRuns runs_;
    const std::vector<uint8_t> fullClasses_;  // by edge, for a full table (whose rows have no class)
    WorkerTeam& workers_;
    const bool wideFiveNode_;  // the five-node counts in 128 bits (FiveNodeEdgeOrbits.h)
    bool binned_ = false;      // FiveNodeColorBins.h's values counted once, by exact set
    std::vector<uint8_t> binnedAt_;  // by edge: 1 where it has some of them
    PartEdgeGraph part_;
    EdgeStructureValues values_;
    FiveNodeEdgeValues five_;
    std::vector<CommonNeighborFinder> finders_;  // per worker, at size limit 5
    std::vector<Count> uncolored_;  // by edge and orbit: the counts within the nodes without a colour in 1..5
};

template <typename Count>
void CountInWidth(const Network& network, const EdgeList& edges, const CountSettings& settings, CountTable& table,
                  WorkerTeam& workers) {
    EdgeColorSetCounts<Count> counts(network, edges, settings, table, workers);
    counts.CountEveryPart();
    counts.SplitByExactColorSets();
}

}  // namespace

void CountEdgeOrbitsByFormulas(const Network& network, const EdgeList& edges, const CountSettings& settings,
                               CountTable& table) {
    if (settings.sizeLimit < 3 || table.ColorSets() == 0 || edges.Count() == 0) return;
    // One worker per 4096 edges at most, unless told otherwise; each keeps
    // its marks, a few words per node (FiveNodeEdgeStructures.cpp,
    // EdgeStructures.cpp).
    const double edgesPerWorker = settings.fewerThreadsForLittleWork ? 4096 : 0;
    const uint64_t bytesPerNode = settings.sizeLimit == 5 ? 112 : 32;
    WorkerTeam workers(StageWorkers(settings.threads, static_cast<double>(edges.Count()), edgesPerWorker, 0,
                                    static_cast<uint64_t>(network.Size()) * bytesPerNode));
    if (table.Wide()) {
        CountInWidth<WideCount>(network, edges, settings, table, workers);
    } else {
        CountInWidth<uint64_t>(network, edges, settings, table, workers);
    }
}
