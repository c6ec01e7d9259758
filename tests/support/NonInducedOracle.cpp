#include "support/NonInducedOracle.h"

#include <algorithm>
#include <numeric>

namespace {

// Bit of the pair (i, j), i != j, among k <= 5 labelled nodes.
int PairBit(int i, int j) {
    if (i > j) std::swap(i, j);
    static constexpr int kFirst[5] = {0, 4, 7, 9, 10};  // pairs (0,1..4), (1,2..4), (2,3..4), (3,4)
    return kFirst[i] + (j - i - 1);
}

// orbitOf[k][mask][i]: orbit of labelled node i when the edges of `mask` join
// k labelled nodes into a graphlet; -1 when they do not form one.
struct ShapeTable {
    std::array<std::vector<std::array<int8_t, 5>>, 6> orbitOf;

    ShapeTable() {
        for (int k = 2; k <= 5; ++k) {
            std::array<int8_t, 5> none{};
            none.fill(-1);
            orbitOf[k].assign(1u << 10, none);
        }
        for (int g = 0; g < kGraphletCount; ++g) {
            const int k = graphlets[g].nodeCount;
            const auto rows = GraphletAdjacency(g);
            std::array<int, 5> place{};
            std::iota(place.begin(), place.begin() + k, 0);
            do {
                // Node i of the graphlet sits at label place[i].
                unsigned mask = 0;
                for (int i = 0; i < k; ++i) {
                    for (int j = i + 1; j < k; ++j) {
                        if ((rows[i] >> j) & 1) mask |= 1u << PairBit(place[i], place[j]);
                    }
                }
                for (int i = 0; i < k; ++i) orbitOf[k][mask][place[i]] = graphlets[g].orbit[i];
            } while (std::next_permutation(place.begin(), place.begin() + k));
        }
    }
};

}  // namespace

std::vector<OracleRow> NonInducedCountsByBruteForce(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& edges) {
    static const ShapeTable table;
    std::vector<std::vector<bool>> joined(n, std::vector<bool>(n, false));
    for (const auto& [u, v] : edges) joined[u][v] = joined[v][u] = true;
    std::vector<OracleRow> rows(n, OracleRow{});

    std::array<int32_t, 5> nodes{};
    // Every node set nodes[0] < ... < nodes[k-1], and every edge subset among them.
    auto visit = [&](int k) {
        unsigned present = 0;
        for (int i = 0; i < k; ++i) {
            for (int j = i + 1; j < k; ++j) {
                if (joined[nodes[i]][nodes[j]]) present |= 1u << PairBit(i, j);
            }
        }
        for (unsigned subset = present;; subset = (subset - 1) & present) {
            const auto& orbit = table.orbitOf[k][subset];
            if (orbit[0] >= 0) {
                for (int i = 0; i < k; ++i) ++rows[nodes[i]][orbit[i]];
            }
            if (subset == 0) break;
        }
    };
    auto choose = [&](auto& self, int k, int depth, int32_t from) -> void {
        if (depth == k) {
            visit(k);
            return;
        }
        for (int32_t v = from; v < n; ++v) {
            nodes[depth] = v;
            self(self, k, depth + 1, v + 1);
        }
    };
    for (int k = 2; k <= 5; ++k) choose(choose, k, 0, 0);
    return rows;
}

OrbitMatrixByBruteForce SubgraphOrbitMatrixByBruteForce() {
    OrbitMatrixByBruteForce matrix{};
    for (int g = 0; g < kGraphletCount; ++g) {
        const int k = graphlets[g].nodeCount;
        const auto rows = GraphletAdjacency(g);
        std::vector<std::pair<int32_t, int32_t>> edges;
        for (int i = 0; i < k; ++i) {
            for (int j = i + 1; j < k; ++j) {
                if ((rows[i] >> j) & 1) edges.emplace_back(i, j);
            }
        }
        const std::vector<OracleRow> counts = NonInducedCountsByBruteForce(k, edges);
        for (int i = 0; i < k; ++i) {
            const int column = graphlets[g].orbit[i];
            for (int o = 0; o < kOrbitCount; ++o) {
                // Copies on fewer nodes are not spanning.
                if (graphlets[ntype2gtype[o]].nodeCount == k) matrix[o][column] = counts[i][o];
            }
        }
    }
    return matrix;
}
