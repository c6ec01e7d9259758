#include "orbits/FormulaEngine.h"

#include <vector>

#include "orbits/Catalogue.h"
#include "orbits/ColorSetMobius.h"
#include "orbits/ColorSets.h"
#include "orbits/FormulaGraph.h"
#include "orbits/FormulaWorkers.h"
#include "orbits/NonInducedOrbits.h"
#include "orbits/SubgraphOrbitMatrix.h"
#include "orbits/WalkEngine.h"

namespace {

struct Palette {
    std::vector<uint8_t> bits;  // per node: its colour bit, 0 outside 1..5
    uint32_t present = 0;       // the colour bits some node carries
    bool uncolored = false;     // some node has no colour in 1..5
};

Palette ReadPalette(const Network& network) {
    Palette palette;
    palette.bits.resize(network.nodes.size());
    for (size_t i = 0; i < network.nodes.size(); ++i) {
        const uint32_t bit = ColorBit(network.nodes[i].color);
        palette.bits[i] = static_cast<uint8_t>(bit);
        palette.present |= bit;
        palette.uncolored |= bit == 0;
    }
    return palette;
}

// Induced counts of every node of the part allowed by colour set q, kept at
// counts[o * M + q - 1] (q > 0) or in `uncolored` (q = 0, by node and orbit).
class WithinColorSets {
public:
    WithinColorSets(Network& network, const CountSettings& settings, FormulaWorkers& workers)
        : network_(network), M_(settings.colorSets), sizeLimit_(settings.sizeLimit),
          orbits_(OrbitCountForSizeLimit(settings.sizeLimit)), workers_(workers) {}

    void Count(const Palette& palette, uint32_t q, std::vector<uint64_t>& uncolored) {
        graph_.Build(network_, palette.bits, q, workers_);
        counter_.Count(graph_, sizeLimit_, workers_, rows_);
        workers_.ForEach(graph_.Size(), [&](int, int64_t v) {
            OrbitRow& row = rows_[v];
            InducedFromNonInduced<15>(row);
            const int32_t node = graph_.NodeIndex(static_cast<int32_t>(v));
            if (q == 0) {
                for (int o = 0; o < orbits_; ++o) uncolored[static_cast<size_t>(node) * orbits_ + o] = row[o];
            } else {
                uint64_t* counts = network_.nodes[node].counts.data() + (q - 1);
                for (int o = 0; o < orbits_; ++o) counts[o * M_] = row[o];
            }
        }, 256);
    }

private:
    Network& network_;
    const int64_t M_;
    const int sizeLimit_;
    const int orbits_;
    FormulaWorkers& workers_;
    FormulaGraph graph_;
    NonInducedOrbits counter_;
    std::vector<OrbitRow> rows_;
};

// Replaces every node's "colours within q" counts by "colours exactly p"
// counts, times the overcount of each orbit's graphlet.
void SplitByExactColorSets(Network& network, const Palette& palette, int64_t M, int orbits,
                           const std::vector<uint64_t>& uncolored, FormulaWorkers& workers) {
    workers.ForEach(network.Size(), [&](int, int64_t i) {
        uint64_t* counts = network.nodes[i].counts.data();
        for (int o = 0; o < orbits; ++o) {
            ColorSetValues values{};
            values[0] = uncolored.empty() ? 0 : uncolored[static_cast<size_t>(i) * orbits + o];
            for (uint32_t q = palette.present; q != 0; q = (q - 1) & palette.present) values[q] = counts[o * M + q - 1];
            ExactColorSets(values, palette.present);
            const uint64_t times = static_cast<uint64_t>(overcount[ntype2gtype[o]]);
            for (uint32_t p = palette.present; p != 0; p = (p - 1) & palette.present) {
                counts[o * M + p - 1] = values[p] * times;
            }
        }
    }, 256);
}

}  // namespace

void FormulaEngine::Count(Network& network, const CountSettings& settings) {
    if (settings.sizeLimit > kLargestSize) {
        WalkEngine().Count(network, settings);
        return;
    }
    if (settings.colorSets <= 0 || network.nodes.empty()) return;
    const int orbits = OrbitCountForSizeLimit(settings.sizeLimit);
    const Palette palette = ReadPalette(network);
    FormulaWorkers workers(settings.threads);
    WithinColorSets within(network, settings, workers);
    std::vector<uint64_t> uncolored;
    if (palette.uncolored) uncolored.assign(network.nodes.size() * orbits, 0);
    // Every subset of the colours present; the empty one only when some node has no colour.
    for (uint32_t q = palette.present;; q = (q - 1) & palette.present) {
        if (q != 0 || palette.uncolored) within.Count(palette, q, uncolored);
        if (q == 0) break;
    }
    SplitByExactColorSets(network, palette, settings.colorSets, orbits, uncolored, workers);
}
