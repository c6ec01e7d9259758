// The copies around each edge's common neighbours: K2,3s with a joined
// triple pair, wheels and five-cliques less an edge.
#include <algorithm>
#include <span>

#include "edges/FiveNodePasses.h"
#include "engines/formulas/Binomials.h"

namespace five_node_edges {

namespace {
// The values CountAroundEdges adds to, in its WorkerAdds.
enum : int { kJoinedPairSides, kWheelRims, kNearCliqueOuter, kEntryShares };
}  // namespace

// The copies around each edge xy with two common neighbours or more (the
// set K): with c(a) the neighbours of a in K, the K2,3s with a joined
// triple pair, the wheels and the five-cliques less an edge that have
// their pair, hub's spoke or full edge on xy (see CountAroundEdge).
// The lone nodes' edges a-m are met from m's list: their shares are
// gathered by list entry (entryShares_).
void FivePasses::CountAroundEdges() {
    WorkerAdds adds({&v_.joinedPairSides, &v_.wheelRims2, &v_.nearCliqueOuter2, &entryShares_}, workers_,
                    lower_.addRoom);
    ForEachNode([&](int worker, int32_t x) {
        const std::span<const int32_t> earlier = graph_.Earlier(x);
        for (size_t k = 0; k < earlier.size(); ++k) {
            const int64_t xy = graph_.First(x) + static_cast<int64_t>(k);
            if (t_[graph_.EdgeAt(xy)] >= 2) {
                CountAroundEdge(x, earlier[k], xy, marks_[static_cast<size_t>(worker)], {adds, worker});
            }
        }
    });
    adds.Merge();
    AddEntrySharesTo(v_.joinedLone);
}

// Around the edge xy (its entry xy) with common set K (c(a) = |N(a) & K|):
// - on xy: the five-cliques less an edge with xy between full nodes,
//   sum over a in K of C(c(a), 2); the K2,3s with xy their joined triple
//   pair, sum over a off xy of C(c(a), 2); the wheels with xy a spoke,
//   sum over a in N(x) - y and in N(y) - x of C(c(a), 2);
// - on the edges around, for every m in K and a in N(m) off xy with
//   c(a) >= 2, the c(a) - 1 choices of the second member: a-m is the
//   lone node's edge of a K2,3 with xy its joined pair, and x-m, y-m
//   its pair's edges; with a in N(x), y-m is a rim edge of a wheel with
//   hub x (each rim edge so met twice, from the spokes at its two ends),
//   and x-m with a in N(y); with a in K, x-m and y-m are edges at a
//   node of the missing edge of a five-clique less an edge whose full
//   triangle is x, y, a (each such edge met twice, from the two full
//   edges at its full end).
void FivePasses::CountAroundEdge(int32_t x, int32_t y, int64_t xy, FiveMarks& m, WorkerAdder add) {
    MarkAroundEdge(x, y, m);
    const auto pairsAt = [&](int32_t a) { return PairsOf(m.around[a] & kCountBits); };
    uint64_t inner = 0, joinedPair = 0, spokes = 0;
    for (const Member& member : m.members) inner += pairsAt(member.node);
    for (const int32_t a : m.touched) {
        if (a != x && a != y) joinedPair += pairsAt(a);
    }
    for (const int32_t a : graph_.Neighbors(x)) spokes += a == y ? 0 : pairsAt(a);
    for (const int32_t a : graph_.Neighbors(y)) spokes += a == x ? 0 : pairsAt(a);
    const int32_t e = graph_.EdgeAt(xy);
    v_.nearCliqueInner[e] = inner, v_.joinedPair[e] = joinedPair, v_.wheelSpokes[e] = spokes;
    for (const Member& member : m.members) ShareAroundMember(x, y, member, m, add);
    UnmarkAroundEdge(x, y, m);
}

void FivePasses::ShareAroundMember(int32_t x, int32_t y, const Member& member, const FiveMarks& m,
                                   WorkerAdder add) {
    uint64_t pairSides = 0, rimAtY = 0, rimAtX = 0, outer = 0;
    const std::span<const int32_t> list = graph_.Neighbors(member.node);
    for (size_t j = 0; j < list.size(); ++j) {
        const int32_t a = list[j];
        const uint64_t around = m.around[a];
        const uint64_t count = around & kCountBits;
        if (count < 2 || a == x || a == y) continue;
        const uint64_t choices = count - 1;
        add(kEntryShares, graph_.First(member.node) + static_cast<int64_t>(j), choices);
        pairSides += choices;
        if ((around & kNearX) != 0) rimAtY += choices;
        if ((around & kNearY) != 0) rimAtX += choices;
        if ((around & kMember) != 0) outer += choices;
    }
    const int32_t toX = graph_.EdgeAt(member.fromX), toY = graph_.EdgeAt(member.fromY);
    add(kJoinedPairSides, toX, pairSides), add(kJoinedPairSides, toY, pairSides);
    add(kWheelRims, toY, rimAtY), add(kWheelRims, toX, rimAtX);
    add(kNearCliqueOuter, toX, outer), add(kNearCliqueOuter, toY, outer);
}

// Marks N(x) and N(y), lists their common members (merging the two
// sorted lists), and counts c(a) for every neighbour a of a member.
void FivePasses::MarkAroundEdge(int32_t x, int32_t y, FiveMarks& m) {
    five_node_edges::MarkAroundEdge(graph_, x, y, m.around, m.members, m.touched, [](const Member&, int32_t) {});
}

void FivePasses::UnmarkAroundEdge(int32_t x, int32_t y, FiveMarks& m) {
    for (const int32_t a : m.touched) m.around[a] = 0;
    for (const int32_t a : graph_.Neighbors(x)) m.around[a] = 0;
    for (const int32_t a : graph_.Neighbors(y)) m.around[a] = 0;
}

}  // namespace five_node_edges
