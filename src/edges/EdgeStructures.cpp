#include "edges/EdgeStructures.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include "edges/PartEnumerations.h"

namespace edge_structures {

// A worker's marks, one per node, all 0 between uses.
struct Marks {
    EnumerationMarks enumeration;
    std::vector<uint32_t> paths;  // two-step paths from the pivot that end at the node

    explicit Marks(int32_t n) : enumeration(n), paths(static_cast<size_t>(n), 0) {}
};

}  // namespace edge_structures

namespace {

using edge_structures::Marks;

class StructurePasses {
public:
    StructurePasses(const PartEdgeGraph& graph, WorkerTeam& workers, EdgeStructureValues& values)
        : graph_(graph), workers_(workers), values_(values),
          marks_(MarksOfWorkers(values.marks, graph.Size(), workers.Count())) {}

    // Triangles, their third nodes' degrees and, beyond three nodes, the four-cliques.
    void CountTrianglesAndCliques(bool cliques) {
        enum : int { kTriangles, kCommonDeg, kCliques };
        WorkerAdds adds({&values_.triangles, &values_.commonDeg, &values_.cliques}, workers_, values_.addRoom);
        workers_.ForEach(graph_.Size(), [&](int worker, int64_t v) {
            const WorkerAdder add(adds, worker);
            const auto countCliques = [&](int32_t, int32_t y, int64_t xy, EnumerationMarks& marks) {
                if (!cliques) return;
                ForEachFourCliqueOn(graph_, y, xy, marks,
                                    [&](int32_t, int32_t, const int64_t (&clique)[6], EnumerationMarks&) {
                    for (const int64_t entry : clique) add(kCliques, graph_.EdgeAt(entry), 1);
                });
            };
            ForEachTriangleAt(graph_, static_cast<int32_t>(v), marks_[worker].enumeration,
                              [&](int32_t x, int32_t y, int32_t z, int64_t xy, int64_t xz, int64_t yz) {
                const int32_t a = graph_.EdgeAt(xy), b = graph_.EdgeAt(xz), c = graph_.EdgeAt(yz);
                add(kTriangles, a, 1), add(kTriangles, b, 1), add(kTriangles, c, 1);
                add(kCommonDeg, a, static_cast<uint64_t>(graph_.Degree(z)));
                add(kCommonDeg, b, static_cast<uint64_t>(graph_.Degree(y)));
                add(kCommonDeg, c, static_cast<uint64_t>(graph_.Degree(x)));
            }, countCliques);
        }, Handout::Growing(64));
        adds.Merge();
    }

    // With every edge's triangles known: each triangle's share of its edges' sides.
    void CountSides() {
        const std::vector<uint64_t>& t = values_.triangles;
        WorkerAdds adds({&values_.sides}, workers_, values_.addRoom);
        workers_.ForEach(graph_.Size(), [&](int worker, int64_t v) {
            const WorkerAdder add(adds, worker);
            ForEachTriangleAt(graph_, static_cast<int32_t>(v), marks_[worker].enumeration,
                              [&](int32_t, int32_t, int32_t, int64_t xy, int64_t xz, int64_t yz) {
                const int32_t a = graph_.EdgeAt(xy), b = graph_.EdgeAt(xz), c = graph_.EdgeAt(yz);
                add(0, a, t[b] + t[c] - 2), add(0, b, t[a] + t[c] - 2), add(0, c, t[a] + t[b] - 2);
            });
        }, Handout::Growing(64));
        adds.Merge();
    }

    // Every node's degree sum and triangles (half the triangles of its edges).
    void SumNodes() {
        workers_.ForEach(graph_.Size(), [&](int, int64_t v) {
            const int32_t x = static_cast<int32_t>(v);
            uint64_t degrees = 0, triangles = 0;
            const std::span<const int32_t> list = graph_.Neighbors(x);
            for (size_t k = 0; k < list.size(); ++k) {
                degrees += static_cast<uint64_t>(graph_.Degree(list[k]));
                triangles += values_.triangles[graph_.EdgeAt(graph_.First(x) + static_cast<int64_t>(k))];
            }
            values_.degreeSum[x] = degrees;
            values_.nodeTriangles[x] = triangles / 2;
        }, Handout::Growing(64, 64));
    }

    // Every four-cycle from its lowest node x: the two-step paths x-u-w with
    // u, w above x, grouped by w; a group of k paths puts k - 1 cycles on
    // each of its paths' two edges.
    void CountFourCycles() {
        WorkerAdds adds({&values_.cycles}, workers_, values_.addRoom);
        workers_.ForEach(graph_.Size(), [&](int worker, int64_t v) {
            const WorkerAdder add(adds, worker);
            std::vector<uint32_t>& paths = marks_[worker].paths;
            const int32_t x = static_cast<int32_t>(v);
            ForEachUpperPath(graph_, x, [&](int64_t, int64_t, int32_t, int32_t w) { ++paths[w]; });
            ForEachUpperPath(graph_, x, [&](int64_t xu, int64_t uw, int32_t, int32_t w) {
                if (paths[w] < 2) return;
                add(0, graph_.EdgeAt(xu), paths[w] - 1), add(0, graph_.EdgeAt(uw), paths[w] - 1);
            });
            ForEachUpperPath(graph_, x, [&](int64_t, int64_t, int32_t, int32_t w) { paths[w] = 0; });
        }, Handout::UpTo(16));
        adds.Merge();
    }

private:

    const PartEdgeGraph& graph_;
    WorkerTeam& workers_;
    EdgeStructureValues& values_;
    std::vector<Marks>& marks_;  // per worker
};

}  // namespace

void CountEdgeStructures(const PartEdgeGraph& graph, int sizeLimit, WorkerTeam& workers, EdgeStructureValues& values) {
    for (std::vector<uint64_t>* byEdge :
         {&values.triangles, &values.commonDeg, &values.sides, &values.cycles, &values.cliques}) {
        byEdge->assign(static_cast<size_t>(graph.EdgeCount()), 0);
    }
    values.degreeSum.resize(static_cast<size_t>(graph.Size()));
    values.nodeTriangles.resize(static_cast<size_t>(graph.Size()));
    StructurePasses passes(graph, workers, values);
    const bool four = sizeLimit >= 4;
    passes.CountTrianglesAndCliques(four);
    values.addRoom.SetCrowded(std::accumulate(values.triangles.begin(), values.triangles.end(), uint64_t{0}),
                              graph.EdgeCount());
    if (!four) return;
    passes.CountSides();
    passes.SumNodes();
    if (sizeLimit == 4) passes.CountFourCycles();  // at 5, CountFiveNodeEdgeStructures counts them
}
