// How the graphlets of the catalogue contain one another. subgraphOrbits[o][o']
// is the number of edge subsets of graphlet g' (the graphlet of orbit o')
// that join all of g''s nodes into a copy of graphlet g (the graphlet of
// orbit o) in which one fixed node of orbit o' holds orbit o. Derived at
// compile time from Catalogue.h by trying every edge subset of every
// graphlet (for five nodes through a table of all their labellings).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "catalogue/Catalogue.h"
#include "catalogue/SmallGraph.h"

using OrbitMatrix = std::array<std::array<uint16_t, kOrbitCount>, kOrbitCount>;

namespace subgraph_orbit_matrix {

using small_graph::Rows;

constexpr OrbitMatrix Derive(int maxNodes) {
    OrbitMatrix matrix{};
    for (int g = 0; g < kGraphletCount && graphlets[g].nodeCount <= maxNodes; ++g) {
        const Rows rows = GraphletAdjacency(g);
        const int nodeCount = graphlets[g].nodeCount < 5 ? graphlets[g].nodeCount : 5;
        std::array<int, 10> edgeA{}, edgeB{};
        int edges = 0;
        for (int i = 0; i < nodeCount; ++i) {
            for (int j = i + 1; j < nodeCount; ++j) {
                if (((rows[i] >> j) & 1) && edges < 10) edgeA[edges] = i, edgeB[edges] = j, ++edges;
            }
        }
        for (unsigned subset = 1; subset < (1u << edges); ++subset) {
            Rows shape{};
            for (int k = 0; k < edges; ++k) {
                if ((subset >> k) & 1) {
                    shape[edgeA[k]] |= static_cast<uint8_t>(1u << edgeB[k]);
                    shape[edgeB[k]] |= static_cast<uint8_t>(1u << edgeA[k]);
                }
            }
            if (!small_graph::Connected(shape, nodeCount)) continue;
            const small_graph::Identified copy = small_graph::Identify(shape, nodeCount);
            for (int i = 0; i < nodeCount; ++i) {
                if (small_graph::FirstOfItsOrbit(g, i)) ++matrix[copy.orbit[i]][graphlets[g].orbit[i]];
            }
        }
    }
    return matrix;
}

}  // namespace subgraph_orbit_matrix

// The entries among the graphlets of up to `maxNodes` nodes (others are 0).
constexpr OrbitMatrix DeriveSubgraphOrbits(int maxNodes) { return subgraph_orbit_matrix::Derive(maxNodes); }

// The same fixed at compile time, for up to four nodes: Derive's search over
// the five-node graphlets takes more steps than compilers allow one constant
// expression by default, so the matrix of all 73 orbits is fixed at compile
// time another way (kSubgraphOrbitsAll, through the table of five-node
// labellings). A template, so each size is derived only where it is used.
template <int maxNodes>
    requires(maxNodes <= 4)
inline constexpr OrbitMatrix subgraphOrbits = DeriveSubgraphOrbits(maxNodes);

// The largest node count among the graphlets of orbits 0..orbitCount-1.
constexpr int NodesOfOrbitCount(int orbitCount) { return orbitCount <= 1 ? 2 : orbitCount <= 4 ? 3 : orbitCount <= 15 ? 4 : 5; }

// One off-diagonal entry of subgraphOrbits: row < column, value > 0.
struct OrbitMatrixTerm {
    int8_t row;
    int8_t column;
    uint16_t value;
};

// Every non-zero entry above the diagonal among orbits 0..orbitCount-1
// (orbitCount 1, 4 or 15), by decreasing row: the order in which back
// substitution needs them.
template <int orbitCount>
    requires(orbitCount <= 15)
constexpr auto UpperOrbitTerms() {
    constexpr const OrbitMatrix& matrix = subgraphOrbits<NodesOfOrbitCount(orbitCount)>;
    constexpr int count = [&] {
        int terms = 0;
        for (int row = 0; row < orbitCount; ++row) {
            for (int column = row + 1; column < orbitCount; ++column) terms += matrix[row][column] != 0;
        }
        return terms;
    }();
    std::array<OrbitMatrixTerm, count> terms{};
    int next = 0;
    for (int row = orbitCount - 1; row >= 0; --row) {
        for (int column = row + 1; column < orbitCount; ++column) {
            if (matrix[row][column] != 0) {
                terms[next++] = {static_cast<int8_t>(row), static_cast<int8_t>(column), matrix[row][column]};
            }
        }
    }
    return terms;
}

namespace subgraph_orbit_matrix {

template <int orbitCount>
inline constexpr auto kUpperTerms = UpperOrbitTerms<orbitCount>();

// One statement per term, so every index and factor is a constant.
template <int orbitCount, typename Count, size_t... k>
constexpr void Substitute(std::array<Count, orbitCount>& counts, std::index_sequence<k...>) {
    constexpr const auto& terms = kUpperTerms<orbitCount>;
    ((counts[terms[k].row] -= Count{terms[k].value} * counts[terms[k].column]), ...);
}

}  // namespace subgraph_orbit_matrix

// Turns one node's non-induced counts (copies of each graphlet, not
// necessarily induced, holding the node at each orbit) into induced counts,
// in place: the matrix is unitriangular, so back substitution needs no
// division, and wrap-around arithmetic is exact whenever the results fit.
template <int orbitCount, typename Count>
    requires(orbitCount <= 15)
constexpr void InducedFromNonInduced(std::array<Count, orbitCount>& counts) {
    subgraph_orbit_matrix::Substitute<orbitCount>(
        counts, std::make_index_sequence<subgraph_orbit_matrix::kUpperTerms<orbitCount>.size()>());
}

namespace subgraph_orbit_matrix {

// Bit of the pair (i, j), i != j, among five labelled nodes.
constexpr int PairBit(int i, int j) {
    if (i > j) std::swap(i, j);
    constexpr int first[4] = {0, 4, 7, 9};  // pairs (0,1..4), (1,2..4), (2,3..4), (3,4)
    return first[i] + (j - i - 1);
}

// orbit[mask][i]: the orbit of labelled node i when the pairs of `mask` join
// five labelled nodes into a five-node graphlet, or -1. Found by relabelling
// every five-node graphlet every way, which compile time affords (unlike
// the search of Derive) one graphlet at a time.
struct FiveNodeShapes {
    std::array<std::array<int8_t, 5>, 1024> orbit{};
};

// One constant per graphlet, each its own compile-time evaluation
// (compilers cap the steps of one: clang at about a million).
template <int g>
inline constexpr small_graph::Labellings kLabellingsOf = small_graph::LabellingsOf(g, PairBit);

template <size_t... k>
constexpr FiveNodeShapes GatherShapes(std::index_sequence<k...>) {
    FiveNodeShapes shapes;
    for (auto& row : shapes.orbit) row.fill(-1);
    auto put = [&](const small_graph::Labellings& labellings) {
        for (int l = 0; l < labellings.count; ++l) {
            shapes.orbit[labellings.labelling[l].mask] = labellings.labelling[l].orbit;
        }
    };
    (put(kLabellingsOf<9 + static_cast<int>(k)>), ...);
    return shapes;
}

// The five-node graphlets are 9..29.
static_assert(graphlets[8].nodeCount == 4 && graphlets[9].nodeCount == 5 && kGraphletCount == 30);
inline constexpr FiveNodeShapes kFiveNodeShapes = GatherShapes(std::make_index_sequence<21>());

// The whole matrix: the one of up to four nodes, and for five every edge
// subset of every five-node graphlet looked up among the shapes.
constexpr OrbitMatrix DeriveAllOrbits() {
    OrbitMatrix matrix = subgraphOrbits<4>;
    for (int g = 0; g < kGraphletCount; ++g) {
        if (graphlets[g].nodeCount != 5) continue;
        const Rows rows = GraphletAdjacency(g);
        unsigned full = 0;
        for (int i = 0; i < 5; ++i) {
            for (int j = i + 1; j < 5; ++j) {
                if ((rows[i] >> j) & 1) full |= 1u << PairBit(i, j);
            }
        }
        // One fixed node per orbit of g: the first node that holds it.
        int fixed[5] = {};
        int fixedCount = 0;
        for (int i = 0; i < 5; ++i) {
            if (small_graph::FirstOfItsOrbit(g, i)) fixed[fixedCount++] = i;
        }
        for (unsigned subset = full; subset != 0; subset = (subset - 1) & full) {
            const auto& orbit = kFiveNodeShapes.orbit[subset];
            if (orbit[0] < 0) continue;  // not connected
            for (int k = 0; k < fixedCount; ++k) ++matrix[orbit[fixed[k]]][graphlets[g].orbit[fixed[k]]];
        }
    }
    return matrix;
}

inline constexpr OrbitMatrix kAllOrbits = DeriveAllOrbits();

constexpr int AllUpperTermCount() {
    int terms = 0;
    for (int row = 0; row < kOrbitCount; ++row) {
        for (int column = row + 1; column < kOrbitCount; ++column) terms += kAllOrbits[row][column] != 0;
    }
    return terms;
}

constexpr std::array<OrbitMatrixTerm, AllUpperTermCount()> AllUpperTerms() {
    std::array<OrbitMatrixTerm, AllUpperTermCount()> terms{};
    int next = 0;
    for (int row = kOrbitCount - 1; row >= 0; --row) {
        for (int column = row + 1; column < kOrbitCount; ++column) {
            if (kAllOrbits[row][column] != 0) {
                terms[next++] = {static_cast<int8_t>(row), static_cast<int8_t>(column), kAllOrbits[row][column]};
            }
        }
    }
    return terms;
}

inline constexpr auto kAllUpperTerms = AllUpperTerms();

// The same terms column by column, from the last orbit down, and where each
// column's run of them starts.
struct ColumnTerms {
    std::array<OrbitMatrixTerm, AllUpperTermCount()> terms{};
    std::array<int, kOrbitCount + 1> start{};  // column c's terms: start[c] .. start[c + 1] - 1
};

constexpr ColumnTerms TermsByColumn() {
    ColumnTerms byColumn;
    int next = 0;
    for (int column = 0; column < kOrbitCount; ++column) {
        byColumn.start[column] = next;
        for (const OrbitMatrixTerm& term : kAllUpperTerms) {
            if (term.column == column) byColumn.terms[next++] = term;
        }
    }
    byColumn.start[kOrbitCount] = next;
    return byColumn;
}

inline constexpr ColumnTerms kTermsByColumn = TermsByColumn();

// Once the counts of every orbit above `column` are induced, so is
// counts[column]; its terms take it off the rows below. One statement per
// term, so every index and factor is a constant; a column whose count is 0
// has nothing to take (most dense orbits' counts, on sparse networks).
template <int column, typename Count>
constexpr void SubstituteColumn(std::array<Count, kOrbitCount>& counts) {
    constexpr int begin = kTermsByColumn.start[column];
    constexpr int size = kTermsByColumn.start[column + 1] - begin;
    if constexpr (size > 0) {
        const Count induced = counts[column];
        if (induced == 0) return;
        [&]<size_t... k>(std::index_sequence<k...>) {
            ((counts[kTermsByColumn.terms[begin + k].row] -= Count{kTermsByColumn.terms[begin + k].value} * induced),
             ...);
        }(std::make_index_sequence<size>());
    }
}

template <typename Count, size_t... c>
constexpr void SubstituteAll(std::array<Count, kOrbitCount>& counts, std::index_sequence<c...>) {
    (SubstituteColumn<kOrbitCount - 1 - static_cast<int>(c)>(counts), ...);  // the last column first
}

}  // namespace subgraph_orbit_matrix

// The matrix over all 73 orbits, fixed at compile time.
inline constexpr const OrbitMatrix& kSubgraphOrbitsAll = subgraph_orbit_matrix::kAllOrbits;

// Back substitution over all 73 orbits, as InducedFromNonInduced, taken
// column by column.
template <typename Count>
constexpr void InducedFromNonInducedAllOrbits(std::array<Count, kOrbitCount>& counts) {
    subgraph_orbit_matrix::SubstituteAll(counts, std::make_index_sequence<kOrbitCount>());
}
