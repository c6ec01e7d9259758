// The five-cycles through every edge, from each cycle's lowest node.
#include <algorithm>
#include <span>

#include "edges/FiveNodePasses.h"
#include "edges/PartEnumerations.h"

namespace five_node_edges {

// Every five-cycle x-a-b-c-d from its lowest node x (docs/formulas.md,
// section 7.2, per edge). With q(c) the two-step paths x-d-c (d, c above
// x), a path x-a-b-c above x (c != a) closes through the d in N(x) & N(c)
// above x other than a and b: q(c) - [a joined to c] - [b joined to x]
// ways. Summed over c, for the path x-a-b that is
//   closings(x, a, b) = R(b) - q(a) - [b joined to x] (K(b) - 1) - tau,
// with R(b) the sum of q and K(b) the number of b's neighbours above x,
// and tau the common neighbours of a and b above x. The cycles a path
// closes go to its edges x-a and a-b; each cycle is met in both
// directions, so those edges take each of their cycles once, and the
// edge b-c opposite x takes, for each pair of middles b and c joined,
// (q(b) - [c joined to x]) (q(c) - [b joined to x]) less the common
// neighbours of b and c above x. Every tau and every such common
// neighbour is a triangle above x at a neighbour of x: they are taken
// away per triangle (TakeAwayCommonClosings).
void FivePasses::CountFiveCycles() {
    WorkerAdds adds({&v_.fiveCycles, &entryShares_}, workers_, lower_.addRoom);
    ForEachNode([&](int worker, int32_t x) {
        const WorkerAdder add(adds, worker);
        FiveMarks& m = marks_[static_cast<size_t>(worker)];
        m.touched.clear();
        ForEachUpperPath(graph_, x, [&](int64_t, int64_t, int32_t, int32_t w) {
            if (m.ends[w].count++ == 0) m.touched.push_back(w), m.MarkMiddle(w);
        });
        const std::span<const int32_t> list = graph_.Neighbors(x);
        const size_t above = graph_.Earlier(x).size();
        for (size_t k = above; k < list.size(); ++k) m.ends[list[k]].joined = 1;
        for (const int32_t b : m.touched) SumAroundMiddle(x, b, m, add);
        for (size_t k = above; k < list.size(); ++k) {
            const int32_t a = list[k];
            const uint64_t qa = m.ends[a].count;
            uint64_t throughA = 0;
            const std::span<const int32_t> ofA = graph_.Neighbors(a);
            const size_t from = static_cast<size_t>(std::upper_bound(ofA.begin(), ofA.end(), x) - ofA.begin());
            for (size_t j = from; j < ofA.size(); ++j) {
                const uint64_t closings = m.ends[ofA[j]].closing - qa;
                add(1, graph_.First(a) + static_cast<int64_t>(j), closings);
                throughA += closings;
            }
            add(0, graph_.EdgeAt(graph_.First(x) + static_cast<int64_t>(k)), throughA);
        }
        for (size_t k = above; k < list.size(); ++k) m.ends[list[k]].joined = 0;
        for (const int32_t b : m.touched) {
            m.ends[b].count = 0, m.ends[b].closing = 0;
            m.middleBits[static_cast<size_t>(b) >> 6] = 0;
        }
    });
    adds.Merge();
    AddEntrySharesTo(v_.fiveCycles);
}

// The closings a path x-a-b through a triangle {a, b, c} above x (c the
// tau of section 7.2) and the common neighbours a of two middles b and c
// added to the five-cycles, per triangle with lowest node m: for each
// node p of it, the neighbours x of p below m (there are pos(p), m's
// place in p's list, or p's earlier neighbours for p = m) are the
// pivots. Edge pq of the triangle loses pos(p) + pos(q) (its paths x-p-q
// and x-q-p) and pos(r) (r its third node, the common neighbour of two
// middles p and q), and each edge x-p loses twice the triangles at p
// whose lowest node lies above x (the paths x-p-b closing through c and
// x-p-c through b): those are marked on m's slot in p's list, or counted
// in `lowest` for p = m, and summed along p's earlier neighbours.
void FivePasses::TakeAwayCommonClosings() {
    WorkerAdds adds({&v_.fiveCycles}, workers_, lower_.addRoom);
    ForEachTriangleEntries([&](int worker, int32_t x, int32_t y, int32_t z, int64_t xy, int64_t xz, int64_t yz) {
        const WorkerAdder add(adds, worker);
        const uint64_t px = static_cast<uint64_t>(xz - graph_.First(x));
        const uint64_t py = static_cast<uint64_t>(yz - graph_.First(y));
        const uint64_t pz = static_cast<uint64_t>(graph_.Earlier(z).size());
        add(0, graph_.EdgeAt(xy), 0 - (px + py + pz));
        add(0, graph_.EdgeAt(xz), 0 - (px + pz + py));
        add(0, graph_.EdgeAt(yz), 0 - (py + pz + px));
        AddMark(lowestAt_[static_cast<size_t>(xz)], 1);
        AddMark(lowestAt_[static_cast<size_t>(yz)], 1);
        AddMark(lowestOf_[static_cast<size_t>(z)], 1);
    });
    adds.Merge();
    ForEachNode([&](int, int32_t p) {
        const std::span<const int32_t> earlier = graph_.Earlier(p);
        uint64_t above = lowestOf_[static_cast<size_t>(p)];
        for (size_t k = earlier.size(); k-- > 0;) {
            const int64_t entry = graph_.First(p) + static_cast<int64_t>(k);
            Add(v_.fiveCycles[graph_.EdgeAt(entry)], 0 - 2 * above);
            above += lowestAt_[static_cast<size_t>(entry)];
        }
    });
}

// For a middle b of x (count > 0): its share of R over the edges from b to
// the middles c above it (each such edge read once, from its lower end,
// adds q(c) to R(b) and q(b) to R(c)) and the five-cycles on those edges;
// where b is joined to x, K(b) - 1 taken from its closing (in any order:
// it is a sum).
void FivePasses::SumAroundMiddle(int32_t x, int32_t b, FiveMarks& m, WorkerAdder add) {
    const std::span<const int32_t> ofB = graph_.Neighbors(b);
    const size_t fromB = graph_.Earlier(b).size();
    const uint64_t qb = m.ends[b].count;
    uint64_t sum = 0;
    for (size_t j = fromB; j < ofB.size(); ++j) {
        const int32_t c = ofB[j];
        if (!m.IsMiddle(c)) continue;
        const uint64_t q = m.ends[c].count;
        sum += q;
        m.ends[c].closing += qb;
        const uint64_t pairs = (qb - m.ends[c].joined) * (q - m.ends[b].joined);
        if (pairs != 0) add(0, graph_.EdgeAt(graph_.First(b) + static_cast<int64_t>(j)), pairs);
    }
    m.ends[b].closing += sum;
    if (m.ends[b].joined != 0) {
        m.ends[b].closing -= static_cast<uint64_t>(ofB.end() - std::upper_bound(ofB.begin(), ofB.end(), x)) - 1;
    }
}

}  // namespace five_node_edges
