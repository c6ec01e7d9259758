// Each node x's two-step paths x-u-w above it, grouped by their end w: the
// four-cycle sums and the K2,3s whose lowest node is x.
#include <algorithm>
#include <span>

#include "edges/FiveNodePasses.h"
#include "edges/PartEnumerations.h"
#include "engines/formulas/Binomials.h"

namespace five_node_edges {

namespace {
// The values CountUpperGroups adds to, in its WorkerAdds.
enum : int { kK23, kCycles, kCycleDeg, kCycleTri, kCycleOpposite, kEntryShares };
}  // namespace

// From each node x, the two-step paths x-u-w above x in groups by
// their end w (members u), for the four-cycles and the K2,3s whose
// lowest node is x.
// Four-cycles x-u-w-u': per group, the members' degrees and the
// triangles on their two edges are summed, and each member's two edges
// take the group's cycles through them (the four-cycles per edge of
// EdgeStructures.h, which leaves them to this pass) and their sums less
// their own (ShareCycles).
// K2,3s, with x
// - a pole: the other pole w and three members of its group; each
//   member's edges to x and w are in C(k - 1, 2) of them (k members);
// - a middle: poles p and q among x's neighbours above it, the other
//   two middles among the c(p, q) common neighbours of p and q above x,
//   which are the ends r whose groups hold both; the edge x-p is in
//   C(c(p, q), 2) of them for each q, the edge r-p in c(p, q) - 1 for
//   each q in r's group (K23sAtMiddle).
void FivePasses::CountUpperGroups() {
    WorkerAdds adds({&v_.k23, &lower_.cycles, &v_.cycleDeg, &v_.cycleTri, &v_.cycleOpposite, &entryShares_}, workers_,
                    lower_.addRoom);
    ForEachNode([&](int worker, int32_t x) {
        const WorkerAdder add(adds, worker);
        FiveMarks& m = marks_[static_cast<size_t>(worker)];
        GroupUpperPaths(x, m);
        for (const int32_t w : m.touched) {
            if (m.ends[w].count >= 2) ShareGroup(x, w, m, add);
        }
        const std::span<const int32_t> list = graph_.Neighbors(x);
        for (size_t k = graph_.Earlier(x).size(); k < list.size() && !leaveBinnedOut_; ++k) {
            K23sAtMiddle(x, list[k], graph_.First(x) + static_cast<int64_t>(k), m, add);
        }
        for (const int32_t w : m.touched) m.ends[w].count = 0;
    });
    adds.Merge();
    if (!leaveBinnedOut_) AddEntrySharesTo(v_.k23);
}

// The two-step paths x-u-w above x in groups by w: the ends in
// m.touched, group w's size in ends[w].count and its paths from
// paths[ends[w].groupStart] on.
void FivePasses::GroupUpperPaths(int32_t x, FiveMarks& m) {
    ::GroupUpperPaths(graph_, x, m.ends, m.touched, m.paths);
}

// Group w of x's upper paths (two members or more): its four-cycles and
// the K2,3s with poles x and w.
void FivePasses::ShareGroup(int32_t x, int32_t w, const FiveMarks& m, WorkerAdder add) {
    const std::span<const UpperPath> members(m.paths.data() + m.ends[w].groupStart, m.ends[w].count);
    CycleGroup group{members.size(), 0, 0, 0};
    for (const UpperPath& path : members) {
        group.degrees += Degree(path.u);
        group.firstTri += t_[graph_.EdgeAt(path.xu)], group.secondTri += t_[graph_.EdgeAt(path.uw)];
    }
    const uint64_t k23s = PairsOf(group.size - 1);
    for (const UpperPath& path : members) {
        const int32_t xu = graph_.EdgeAt(path.xu), uw = graph_.EdgeAt(path.uw);
        ShareCycles(x, path.u, w, xu, uw, group, add);
        if (k23s != 0 && !leaveBinnedOut_) add(kK23, xu, k23s), add(kK23, uw, k23s);
    }
}

// The K2,3s whose lowest node x is a middle and p (above x) a pole:
// near[q] = c(p, q) for the other poles q, from the groups of the ends r
// of the paths x-p-r.
void FivePasses::K23sAtMiddle(int32_t x, int32_t p, int64_t xp, FiveMarks& m, WorkerAdder add) {
    const std::span<const int32_t> ofP = graph_.Neighbors(p);
    const size_t from = static_cast<size_t>(std::upper_bound(ofP.begin(), ofP.end(), x) - ofP.begin());
    m.poles.clear();
    for (size_t j = from; j < ofP.size(); ++j) {
        const int32_t r = ofP[j];
        for (uint32_t i = m.ends[r].groupStart; i < m.ends[r].groupStart + m.ends[r].count; ++i) {
            const int32_t q = m.paths[i].u;
            if (q != p && m.near[q]++ == 0) m.poles.push_back(q);
        }
    }
    if (m.poles.empty()) return;
    uint64_t atX = 0;
    for (const int32_t q : m.poles) atX += PairsOf(m.near[q]);
    add(kK23, graph_.EdgeAt(xp), atX);
    for (size_t j = from; j < ofP.size(); ++j) {
        const int32_t r = ofP[j];
        uint64_t atR = 0;
        for (uint32_t i = m.ends[r].groupStart; i < m.ends[r].groupStart + m.ends[r].count; ++i) {
            const int32_t q = m.paths[i].u;
            if (q != p) atR += m.near[q] - 1;
        }
        if (atR != 0) add(kEntryShares, graph_.First(p) + static_cast<int64_t>(j), atR);
    }
    for (const int32_t q : m.poles) m.near[q] = 0;
}

// The cycles x-u-w-u' of u's group (k paths to w) through the edges xu and uw.
void FivePasses::ShareCycles(int32_t x, int32_t u, int32_t w, int32_t xu, int32_t uw, const CycleGroup& g,
                             WorkerAdder add) {
    const uint64_t others = g.size - 1;
    const uint64_t otherDegrees = g.degrees - Degree(u);
    const uint64_t otherFirst = g.firstTri - t_[xu], otherSecond = g.secondTri - t_[uw];
    add(kCycles, xu, others), add(kCycles, uw, others);
    add(kCycleDeg, xu, others * Degree(w) + otherDegrees);
    add(kCycleTri, xu, others * t_[uw] + otherFirst);
    add(kCycleOpposite, xu, otherSecond);
    add(kCycleDeg, uw, otherDegrees + others * Degree(x));
    add(kCycleTri, uw, otherSecond + others * t_[xu]);
    add(kCycleOpposite, uw, otherFirst);
}

}  // namespace five_node_edges
