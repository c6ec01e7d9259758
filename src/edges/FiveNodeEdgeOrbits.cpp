#include "edges/FiveNodeEdgeOrbits.h"

#include <bit>
#include <type_traits>
#include <vector>

namespace {

// One end's values and the edge's, as the closed forms read them.
template <typename Int>
struct End {
    Int d, s1, walks3, squares, tri, triSum, triDeg, tri2, opposite, cliques, cycles;
};

template <typename Int>
End<Int> EndOf(const FiveNodeEdgeValues& five, int32_t x) {
    const FiveNodeSums& n = five.nodes[static_cast<size_t>(x)];
    return {n.degree,    n.degreeSum,  n.walks3,   n.squareSum, n.triangles, n.triangleSum,
            n.edgeTriDeg, n.edgeTri2, n.opposite, n.cliques,   n.cycles};
}

// A value per direction: at u->v and at v->u.
template <typename Int>
struct Directed {
    Int uv, vu;
    Int Both() const { return uv + vu; }
};

template <typename Int>
Directed<Int> DirectedOf(const std::vector<uint32_t>& values, int32_t e, int32_t u, int32_t v) {
    return {values[DirectionOf(e, u, v)], values[DirectionOf(e, v, u)]};
}

// The cheap counts (H(u->v) + H(v->u), FiveNodeEdgePatterns.h) and the
// direct counts, by orbit - 12.
template <typename Int>
std::array<Int, kFiveNodeEdgeOrbits> CheapAndDirectCounts(const EdgeStructureValues& lower, const FiveNodeEdgeValues& f,
                                                          const CommonNeighborSums& h, int32_t u, int32_t v,
                                                          int32_t e) {
    const End<Int> a = EndOf<Int>(f, u), b = EndOf<Int>(f, v);
    const Int t = lower.triangles[e], cd = lower.commonDeg[e], c4 = lower.cycles[e], k4 = lower.cliques[e];
    const Directed<Int> side = DirectedOf<Int>(f.side, e, u, v);
    const auto wide = [](uint64_t value) { return Int{value}; };
    std::array<Int, kFiveNodeEdgeOrbits> c{};
    c[0] = a.walks3 + b.walks3;                                  // 12
    c[1] = a.d * b.s1 + b.d * a.s1;                              // 13
    c[2] = a.squares + b.squares;                                // 14
    c[3] = b.d * b.s1 + a.d * a.s1;                              // 15
    c[4] = a.d * a.d * b.d + b.d * b.d * a.d;                    // 16
    c[5] = a.d * a.d * a.d + b.d * b.d * b.d;                    // 17
    c[6] = a.triDeg + b.triDeg;                                  // 18
    c[7] = (a.d + b.d) * cd;                                     // 19
    c[8] = 2 * t * a.d * b.d;                                    // 20
    c[9] = 2 * (a.triSum + b.triSum);                            // 21
    c[10] = 2 * (a.d * b.tri + b.d * a.tri);                     // 22
    c[11] = 2 * wide(h.s1);                                      // 23
    c[12] = t * (a.s1 + b.s1);                                   // 24
    c[13] = 2 * (b.tri * b.d + a.tri * a.d);                     // 25
    c[14] = 2 * wide(h.square);                                  // 26
    c[15] = t * (a.d * a.d + b.d * b.d);                         // 27
    c[16] = f.fiveCycles[e];                                     // 28
    c[17] = 2 * (a.cycles + b.cycles);                           // 29
    c[18] = wide(f.cycleDeg[e]);                                 // 30
    c[19] = c4 * (a.d + b.d);                                    // 31
    c[20] = a.tri2 + b.tri2;                                     // 32
    c[21] = wide(h.sideDeg);                                     // 33
    c[22] = b.d * side.uv + a.d * side.vu;                       // 34
    c[23] = t * t * (a.d + b.d);                                 // 35
    c[24] = 4 * wide(h.triangles);                               // 36
    c[25] = 2 * t * (a.tri + b.tri);                             // 37
    c[26] = 2 * (a.opposite + b.opposite);                       // 38
    c[27] = wide(h.sideCommonDeg);                               // 39
    c[28] = a.d * side.uv + b.d * side.vu;                       // 40
    c[29] = 2 * t * cd;                                          // 41
    c[30] = f.k23[e];                                            // 42
    c[31] = 2 * wide(f.cycleOpposite[e]);                        // 43
    c[32] = wide(f.cycleTri[e]);                                 // 44
    c[33] = wide(h.sideCycles);                                  // 45
    c[34] = 2 * t * c4;                                          // 46
    c[35] = wide(h.sideSquare);                                  // 47
    c[36] = 2 * t * t * t;                                       // 48
    c[37] = 6 * (a.cliques + b.cliques);                         // 49
    c[38] = 2 * wide(f.cliqueDeg[e]);                            // 50
    c[39] = 2 * k4 * (a.d + b.d);                                // 51
    c[40] = wide(h.sideOfSides);                                 // 52
    c[41] = wide(h.sideOfSidesBack);                             // 53
    c[42] = 2 * wide(h.triangleProduct);                         // 54
    c[43] = t * side.Both();                                     // 55
    c[44] = f.joinedLone[e];                                     // 56
    c[45] = f.joinedPairSides[e];                                // 57
    c[46] = f.joinedPair[e];                                     // 58
    c[47] = 2 * wide(h.sideCliques);                             // 59
    c[48] = 4 * wide(f.cliqueOpposite[e]);                       // 60
    c[49] = wide(f.cliqueTri[e]);                                // 61
    c[50] = 4 * k4 * t;                                          // 62
    c[51] = f.wheelRims2[e] / 2;                                 // 63
    c[52] = f.wheelSpokes[e];                                    // 64
    c[53] = f.nearCliqueOuter2[e] / 2;                           // 65
    c[54] = f.nearCliqueInner[e];                                // 66
    c[55] = f.fiveCliques[e];                                    // 67
    return c;
}

// The matrix's entries above the diagonal, by row: what back substitution reads.
struct ContainmentTerm {
    int8_t row, column;
    uint16_t times;
};

// One lower term of a cheap count.
struct LowerTerm {
    int8_t pattern, orbit;
    uint16_t weight;
};

// Everything the per-edge step reads of the derived tables, gathered once.
struct FiveNodeTerms {
    std::vector<ContainmentTerm> containment;
    std::vector<LowerTerm> lower;
    std::array<uint16_t, kFiveNodeEdgeOrbits> rootEdge{}, stabilizer{};
    // Dividing a multiple of the stabilizer 2^shift * odd below 2^64 by it:
    // shifting, then multiplying by the odd part's inverse modulo 2^64.
    std::array<int, kFiveNodeEdgeOrbits> shift{};
    std::array<uint64_t, kFiveNodeEdgeOrbits> oddInverse{};

    FiveNodeTerms() {
        const FiveNodeEdgeMatrix& matrix = FiveNodeEdgeContainment();
        for (int row = kFiveNodeEdgeOrbits - 1; row >= 0; --row) {
            for (int column = row + 1; column < kFiveNodeEdgeOrbits; ++column) {
                if (matrix[row][column] == 0) continue;
                containment.push_back({static_cast<int8_t>(row), static_cast<int8_t>(column), matrix[row][column]});
            }
        }
        const std::array<CheapCountTerms, kFiveNodeEdgeOrbits>& cheap = FiveNodeCheapCountTerms();
        for (int i = 0; i < kFiveNodeEdgeOrbits; ++i) {
            rootEdge[i] = static_cast<uint16_t>(cheap[i].rootEdge);
            stabilizer[i] = static_cast<uint16_t>(cheap[i].stabilizer);
            shift[i] = std::countr_zero(static_cast<unsigned>(cheap[i].stabilizer));
            const uint64_t odd = static_cast<uint64_t>(cheap[i].stabilizer) >> shift[i];
            uint64_t inverse = odd;  // right to 3 bits; each step doubles them
            for (int step = 0; step < 5; ++step) inverse *= 2 - odd * inverse;
            oddInverse[i] = inverse;
            for (int o = 0; o < kLowerEdgeOrbits; ++o) {
                if (cheap[i].lower[o] == 0) continue;
                lower.push_back(
                    {static_cast<int8_t>(i), static_cast<int8_t>(o), static_cast<uint16_t>(cheap[i].lower[o])});
            }
        }
    }
};

}  // namespace

template <typename Int>
void InducedFiveNodeEdgeOrbits(const EdgeStructureValues& lower, const FiveNodeEdgeValues& five,
                               std::span<const PartEdge> edges, std::span<const CommonNeighborSums> common,
                               const EdgeBatch<Int, kLowerEdgeOrbits>& lowerNonInduced,
                               EdgeBatch<Int, kFiveNodeEdgeOrbits>& counts) {
    static const FiveNodeTerms terms;
    for (size_t i = 0; i < edges.size(); ++i) {
        const std::array<Int, kFiveNodeEdgeOrbits> cheap =
            CheapAndDirectCounts<Int>(lower, five, common[i], edges[i].u, edges[i].v, edges[i].e);
        for (int k = 0; k < kFiveNodeEdgeOrbits; ++k) counts[k][i] = cheap[k];
    }
    for (size_t i = edges.size(); i < kBatchEdges; ++i) {
        for (int k = 0; k < kFiveNodeEdgeOrbits; ++k) counts[k][i] = 0;
    }
    // A direct count has stabilizer 1 and no terms.
    for (int k = 0; k < kFiveNodeEdgeOrbits; ++k) {
        for (Int& count : counts[k]) count -= terms.rootEdge[k];
    }
    for (const LowerTerm& term : terms.lower) {
        for (int i = 0; i < kBatchEdges; ++i) counts[term.pattern][i] -= term.weight * lowerNonInduced[term.orbit][i];
    }
    for (int k = 0; k < kFiveNodeEdgeOrbits; ++k) {
        if (terms.stabilizer[k] == 1) continue;
        for (Int& count : counts[k]) {
            if constexpr (std::is_same_v<Int, uint64_t>) {
                count = (count >> terms.shift[k]) * terms.oddInverse[k];
            } else {
                count /= terms.stabilizer[k];
            }
        }
    }
    // Rows by decreasing number: each row's columns are final when it is
    // reached. Dense patterns are absent around most edges of a sparse
    // network: a column of the block that is all 0 is passed over.
    std::array<bool, kFiveNodeEdgeOrbits> held{};
    size_t next = 0;
    for (int row = kFiveNodeEdgeOrbits - 1; row >= 0; --row) {
        for (; next < terms.containment.size() && terms.containment[next].row == row; ++next) {
            const ContainmentTerm& term = terms.containment[next];
            if (!held[term.column]) continue;
            for (int i = 0; i < kBatchEdges; ++i) counts[row][i] -= term.times * counts[term.column][i];
        }
        for (const Int count : counts[row]) held[row] = held[row] || count != 0;
    }
}

template void InducedFiveNodeEdgeOrbits<uint64_t>(const EdgeStructureValues&, const FiveNodeEdgeValues&,
                                                  std::span<const PartEdge>, std::span<const CommonNeighborSums>,
                                                  const EdgeBatch<uint64_t, kLowerEdgeOrbits>&,
                                                  EdgeBatch<uint64_t, kFiveNodeEdgeOrbits>&);
template void InducedFiveNodeEdgeOrbits<WideCount>(const EdgeStructureValues&, const FiveNodeEdgeValues&,
                                                   std::span<const PartEdge>, std::span<const CommonNeighborSums>,
                                                   const EdgeBatch<WideCount, kLowerEdgeOrbits>&,
                                                   EdgeBatch<WideCount, kFiveNodeEdgeOrbits>&);
