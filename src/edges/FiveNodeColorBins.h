// The copies around the edges' common neighbours (FiveNodeAroundEdges.cpp:
// the K2,3s with a joined triple pair, the wheels, the five-cliques less an
// edge), the K2,3s (FiveNodeUpperGroups.cpp) and the five-cliques, counted
// once over the whole network for every colour set at once, when every
// node has a colour in 1..5 (and where it pays: MeanPartsPerTriangle).
//
// Each share of those passes is a count of nodes of a set: pairs of an
// edge's common neighbours joined to a node a (C(c(a), 2)), or one more
// besides a member (c(a) - 1), pairs of a group's middles, or a fifth node
// of a four-clique. Counting those nodes by colour (c_i(a): the members of
// colour i joined to a) splits each share by the exact colour set of its
// copy's five nodes: C(c_i, 2) pairs and c_i c_j pairs add to the set of the
// named nodes with i, or with i and j. Each part's share is then the sum of
// the exact sets within the part's colour set, which the caller reads back
// (EdgeFormulas.cpp), so the passes run once, not once for every part that
// holds a dense core's colour.
//
// A Sink takes sink.Add(part edge, value, exact set, amount); with more than
// one worker its adds must be atomic.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "edges/FiveNodePasses.h"
#include "edges/PartEdgeGraph.h"
#include "edges/PartEnumerations.h"
#include "engines/formulas/Binomials.h"
#include "util/WorkerTeam.h"

namespace five_node_edges {

// The values binned here, and the edge orbit each is the direct count of
// (FiveNodeEdgeValues: k23, joinedLone .. fiveCliques).
enum BinnedValue : int {
    kBinnedK23, kBinnedLone, kBinnedPairSides, kBinnedPair, kBinnedRims2, kBinnedSpokes, kBinnedOuter2, kBinnedInner,
    kBinnedFiveCliques, kBinnedValues
};
inline constexpr std::array<int32_t, kBinnedValues> kBinnedOrbit = {42, 56, 57, 58, 63, 64, 65, 66, 67};

// A part's values of them, in BinnedValue order.
inline std::array<std::vector<uint64_t>*, kBinnedValues> BinnedValuesOf(FiveNodeEdgeValues& values) {
    return {&values.k23,         &values.joinedLone,  &values.joinedPairSides,  &values.joinedPair,
            &values.wheelRims2,  &values.wheelSpokes, &values.nearCliqueOuter2, &values.nearCliqueInner,
            &values.fiveCliques};
}

// Counts by exact colour set, as bits of the sets used.
struct SetBins {
    std::array<uint64_t, 32> count{};
    uint32_t used = 0;

    void Add(uint32_t set, uint64_t amount) {
        count[set] += amount;
        used |= uint32_t{1} << set;
    }
};

// The binned passes cost several times what one part's passes do (each
// share split by colour, each added to a row of the table): they pay where
// the parts would read the network's triangles many times, that is where
// most triangles lie within one or two colours. This is the mean, over the
// triangles, of the parts of five colours that hold one (2^(5 - its
// colours)); 0 without triangles.
inline double MeanPartsPerTriangle(const PartEdgeGraph& graph, const std::vector<uint8_t>& bitOf,
                                   WorkerTeam& workers) {
    struct Tally {
        EnumerationMarks marks;
        uint64_t triangles = 0, parts = 0;
        explicit Tally(int32_t n) : marks(n) {}
    };
    std::vector<Tally> tallies;
    tallies.reserve(static_cast<size_t>(workers.Count()));
    for (int w = 0; w < workers.Count(); ++w) tallies.emplace_back(graph.Size());
    workers.ForEach(graph.Size(), [&](int worker, int64_t x) {
        Tally& tally = tallies[static_cast<size_t>(worker)];
        ForEachTriangleAt(graph, static_cast<int32_t>(x), tally.marks,
                          [&](int32_t a, int32_t b, int32_t c, int64_t, int64_t, int64_t) {
            ++tally.triangles;
            tally.parts += uint64_t{1} << (5 - std::popcount(static_cast<uint32_t>(bitOf[a] | bitOf[b] | bitOf[c])));
        });
    }, Handout::Growing(64));
    uint64_t triangles = 0, parts = 0;
    for (const Tally& tally : tallies) triangles += tally.triangles, parts += tally.parts;
    return triangles == 0 ? 0 : static_cast<double>(parts) / static_cast<double>(triangles);
}

template <typename Sink>
class ColorBinnedCopies {
public:
    // `bitOf` the nodes' colour bits, `triangles` the graph's triangles per edge.
    ColorBinnedCopies(const PartEdgeGraph& graph, const std::vector<uint8_t>& bitOf,
                      const std::vector<uint64_t>& triangles, WorkerTeam& workers, Sink& sink)
        : graph_(graph), bitOf_(bitOf), t_(triangles), workers_(workers), sink_(sink) {
        marks_.reserve(static_cast<size_t>(workers.Count()));
        for (int w = 0; w < workers.Count(); ++w) marks_.emplace_back(graph.Size());
    }

    void Count() {
        CountAroundEdges();
        CountK23s();
        CountFiveCliques();
    }

private:
    // A worker's scratch, one slot per node, all 0 between uses: the
    // passes' own, and by colour c_i(a), or a pole's common neighbours with
    // the pole p (K23sAtMiddle).
    struct Marks : FiveMarks {
        std::vector<std::array<uint32_t, 5>> byColor;

        explicit Marks(int32_t n) : FiveMarks(n), byColor(static_cast<size_t>(n)) {}
    };

    int ColorOf(int32_t v) const { return std::countr_zero(static_cast<uint32_t>(bitOf_[v])); }
    uint32_t BitOf(int32_t v) const { return bitOf_[v]; }

    template <typename Body>
    void ForEachNode(Body body) {
        workers_.ForEach(graph_.Size(), [&](int worker, int64_t v) { body(worker, static_cast<int32_t>(v)); },
                         Handout::UpTo(16));
    }

    void Flush(int32_t e, int value, const SetBins& bins) {
        for (uint32_t used = bins.used; used != 0; used &= used - 1) {
            const uint32_t set = static_cast<uint32_t>(std::countr_zero(used));
            if (bins.count[set] != 0) sink_.Add(e, value, set, bins.count[set]);
        }
    }

    // The pairs of a's members, c_i(a) by colour i, into bins at base | their colours.
    static void AddPairs(const std::array<uint32_t, 5>& c, uint32_t base, SetBins& bins) {
        for (int i = 0; i < 5; ++i) {
            if (c[i] == 0) continue;
            const uint32_t withI = base | (uint32_t{1} << i);
            bins.Add(withI, PairsOf(c[i]));
            for (int j = i + 1; j < 5; ++j) {
                if (c[j] != 0) bins.Add(withI | (uint32_t{1} << j), uint64_t{c[i]} * c[j]);
            }
        }
    }

    void CountAroundEdges() {
        ForEachNode([&](int worker, int32_t x) {
            const std::span<const int32_t> earlier = graph_.Earlier(x);
            for (size_t k = 0; k < earlier.size(); ++k) {
                const int64_t xy = graph_.First(x) + static_cast<int64_t>(k);
                if (t_[graph_.EdgeAt(xy)] >= 2) CountAroundEdge(x, earlier[k], xy, marks_[static_cast<size_t>(worker)]);
            }
        });
    }

    // As FivePasses::CountAroundEdge, each pair of members by its colours.
    void CountAroundEdge(int32_t x, int32_t y, int64_t xy, Marks& m) {
        MarkAroundEdge(x, y, m);
        const uint32_t ends = BitOf(x) | BitOf(y);
        const auto hasPairs = [&](int32_t a) { return (m.around[a] & kCountBits) >= 2; };
        SetBins inner, joinedPair, spokes;
        for (const Member& member : m.members) {
            if (hasPairs(member.node)) AddPairs(m.byColor[member.node], ends | BitOf(member.node), inner);
        }
        for (const int32_t a : m.touched) {
            if (a != x && a != y && hasPairs(a)) AddPairs(m.byColor[a], ends | BitOf(a), joinedPair);
        }
        for (const int32_t a : graph_.Neighbors(x)) {
            if (a != y && hasPairs(a)) AddPairs(m.byColor[a], ends | BitOf(a), spokes);
        }
        for (const int32_t a : graph_.Neighbors(y)) {
            if (a != x && hasPairs(a)) AddPairs(m.byColor[a], ends | BitOf(a), spokes);
        }
        const int32_t e = graph_.EdgeAt(xy);
        Flush(e, kBinnedInner, inner), Flush(e, kBinnedPair, joinedPair), Flush(e, kBinnedSpokes, spokes);
        for (const Member& member : m.members) ShareAroundMember(x, y, member, m);
        UnmarkAroundEdge(x, y, m);
    }

    // As FivePasses::ShareAroundMember: the c(a) - 1 other members by their colour.
    void ShareAroundMember(int32_t x, int32_t y, const Member& member, const Marks& m) {
        SetBins pairSides, rimAtY, rimAtX, outer;
        const uint32_t named = BitOf(x) | BitOf(y) | BitOf(member.node);
        const int own = ColorOf(member.node);
        const std::span<const int32_t> list = graph_.Neighbors(member.node);
        for (size_t j = 0; j < list.size(); ++j) {
            const int32_t a = list[j];
            const uint64_t around = m.around[a];
            if ((around & kCountBits) < 2 || a == x || a == y) continue;
            const int32_t lone = graph_.EdgeAt(graph_.First(member.node) + static_cast<int64_t>(j));
            const uint32_t base = named | BitOf(a);
            for (int i = 0; i < 5; ++i) {
                const uint64_t others = m.byColor[a][i] - (i == own ? 1 : 0);
                if (others == 0) continue;
                const uint32_t set = base | (uint32_t{1} << i);
                sink_.Add(lone, kBinnedLone, set, others);
                pairSides.Add(set, others);
                if ((around & kNearX) != 0) rimAtY.Add(set, others);
                if ((around & kNearY) != 0) rimAtX.Add(set, others);
                if ((around & kMember) != 0) outer.Add(set, others);
            }
        }
        const int32_t toX = graph_.EdgeAt(member.fromX), toY = graph_.EdgeAt(member.fromY);
        Flush(toX, kBinnedPairSides, pairSides), Flush(toY, kBinnedPairSides, pairSides);
        Flush(toY, kBinnedRims2, rimAtY), Flush(toX, kBinnedRims2, rimAtX);
        Flush(toX, kBinnedOuter2, outer), Flush(toY, kBinnedOuter2, outer);
    }

    void MarkAroundEdge(int32_t x, int32_t y, Marks& m) {
        five_node_edges::MarkAroundEdge(graph_, x, y, m.around, m.members, m.touched,
                                        [&](const Member& member, int32_t a) {
            ++m.byColor[a][static_cast<size_t>(ColorOf(member.node))];
        });
    }

    void UnmarkAroundEdge(int32_t x, int32_t y, Marks& m) {
        for (const int32_t a : m.touched) m.around[a] = 0, m.byColor[a] = {};
        for (const int32_t a : graph_.Neighbors(x)) m.around[a] = 0;
        for (const int32_t a : graph_.Neighbors(y)) m.around[a] = 0;
    }

    // The K2,3s whose lowest node is x, as FivePasses::CountUpperGroups and
    // K23sAtMiddle count them, the middles and the other poles by colour.
    void CountK23s() {
        ForEachNode([&](int worker, int32_t x) {
            Marks& m = marks_[static_cast<size_t>(worker)];
            GroupUpperPaths(graph_, x, m.ends, m.touched, m.paths);
            for (const int32_t w : m.touched) {
                if (m.ends[w].count >= 2) K23sAtPoles(x, w, m);
            }
            const std::span<const int32_t> list = graph_.Neighbors(x);
            for (size_t k = graph_.Earlier(x).size(); k < list.size(); ++k) {
                K23sAtMiddle(x, list[k], graph_.First(x) + static_cast<int64_t>(k), m);
            }
            for (const int32_t w : m.touched) m.ends[w].count = 0;
        });
    }

    std::span<const UpperPath> GroupOf(int32_t w, const Marks& m) const {
        return {m.paths.data() + m.ends[w].groupStart, m.ends[w].count};
    }

    // Poles x and w: each middle u's edges x-u and u-w, with pairs of the
    // group's other middles.
    void K23sAtPoles(int32_t x, int32_t w, const Marks& m) {
        std::array<uint32_t, 5> middles{};
        for (const UpperPath& path : GroupOf(w, m)) ++middles[static_cast<size_t>(ColorOf(path.u))];
        for (const UpperPath& path : GroupOf(w, m)) {
            std::array<uint32_t, 5> others = middles;
            --others[static_cast<size_t>(ColorOf(path.u))];
            SetBins bins;
            AddPairs(others, BitOf(x) | BitOf(w) | BitOf(path.u), bins);
            Flush(graph_.EdgeAt(path.xu), kBinnedK23, bins), Flush(graph_.EdgeAt(path.uw), kBinnedK23, bins);
        }
    }

    // x a middle and p above it a pole: per other pole q, the common
    // neighbours r of p and q above x by colour; the edge x-p takes pairs of
    // them, the edge p-r one more.
    void K23sAtMiddle(int32_t x, int32_t p, int64_t xp, Marks& m) {
        const std::span<const int32_t> ofP = graph_.Neighbors(p);
        const size_t from = static_cast<size_t>(std::upper_bound(ofP.begin(), ofP.end(), x) - ofP.begin());
        m.poles.clear();
        for (size_t j = from; j < ofP.size(); ++j) {
            const int32_t r = ofP[j];
            for (const UpperPath& path : GroupOf(r, m)) {
                const int32_t q = path.u;
                if (q == p) continue;
                if (m.near[q]++ == 0) m.poles.push_back(q);
                ++m.byColor[q][static_cast<size_t>(ColorOf(r))];
            }
        }
        if (m.poles.empty()) return;
        const uint32_t named = BitOf(x) | BitOf(p);
        SetBins atX;
        for (const int32_t q : m.poles) AddPairs(m.byColor[q], named | BitOf(q), atX);
        Flush(graph_.EdgeAt(xp), kBinnedK23, atX);
        for (size_t j = from; j < ofP.size(); ++j) {
            const int32_t r = ofP[j];
            const int own = ColorOf(r);
            SetBins atR;
            for (const UpperPath& path : GroupOf(r, m)) {
                const int32_t q = path.u;
                if (q == p) continue;
                const uint32_t base = named | BitOf(q) | BitOf(r);
                for (int i = 0; i < 5; ++i) {
                    const uint32_t others = m.byColor[q][static_cast<size_t>(i)] - (i == own ? 1 : 0);
                    if (others != 0) atR.Add(base | (uint32_t{1} << i), others);
                }
            }
            Flush(graph_.EdgeAt(graph_.First(p) + static_cast<int64_t>(j)), kBinnedK23, atR);
        }
        for (const int32_t q : m.poles) m.near[q] = 0, m.byColor[q] = {};
    }

    // Every five-clique, from the four-clique of its four highest nodes, 1
    // on each of its edges at the set of its five nodes; the four-clique's
    // own six edges take their fifths by colour at once.
    void CountFiveCliques() {
        ForEachNode([&](int worker, int32_t node) {
            ForEachFourCliqueAt(graph_, node, marks_[static_cast<size_t>(worker)].enumeration,
                                [&](int32_t x, int32_t y, int32_t z, int32_t w, const int64_t (&clique)[6],
                                    EnumerationMarks& inner) {
                FifthsOf(BitOf(x) | BitOf(y) | BitOf(z) | BitOf(w), w, clique, inner);
            });
        });
    }

    void FifthsOf(uint32_t four, int32_t w, const int64_t (&clique)[6], const EnumerationMarks& marks) {
        const std::span<const int32_t> ofW = graph_.Earlier(w);
        std::array<uint64_t, 5> fifths{};
        for (size_t j = 0; j < ofW.size(); ++j) {
            const int32_t v = ofW[j];
            if (marks.ofLowest[v] == 0) continue;
            ++fifths[static_cast<size_t>(ColorOf(v))];
            const uint32_t set = four | BitOf(v);
            for (const int64_t entry : {marks.ofHighest[v] - 1, marks.ofMiddle[v] - 1, marks.ofLowest[v] - 1,
                                        graph_.First(w) + static_cast<int64_t>(j)}) {
                sink_.Add(graph_.EdgeAt(entry), kBinnedFiveCliques, set, 1);
            }
        }
        for (int i = 0; i < 5; ++i) {
            if (fifths[i] == 0) continue;
            const uint32_t set = four | (uint32_t{1} << i);
            for (const int64_t entry : clique) sink_.Add(graph_.EdgeAt(entry), kBinnedFiveCliques, set, fifths[i]);
        }
    }

    const PartEdgeGraph& graph_;
    const std::vector<uint8_t>& bitOf_;
    const std::vector<uint64_t>& t_;
    WorkerTeam& workers_;
    Sink& sink_;
    std::vector<Marks> marks_;  // per worker
};

}  // namespace five_node_edges
