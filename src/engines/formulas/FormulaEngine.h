// The formulas engine: per-node orbit counts of the graphlets of 2..5 nodes
// without visiting every occurrence. For each set q of the colours present it
// takes the part of the network whose nodes carry colours within q (or none
// in 1..5), counts non-induced copies there by closed forms plus a few
// enumerated dense patterns (NonInducedOrbits.h for orbits 0..14,
// FiveNodeCounts.h for 15..72), turns them into induced counts
// (SubgraphOrbitMatrix.h), and finally splits "colours within q" into
// "colours exactly p" (ColorSetMobius.h). Cost: one such count per subset of
// the colours present, each about m * sqrt(m) at worst for four nodes and
// dominated by the paths of three steps from each node's upper neighbours
// for five, far less on sparse networks; memory linear in n + m besides the
// counts, which it expects zero (as SizeCountVectors leaves them).
#pragma once

#include <cstdint>

#include "engines/CountingEngine.h"

class FormulaEngine : public CountingEngine {
public:
    static constexpr std::string_view kName = "formulas";
    // Waking a worker costs about as much as counting this many neighbour
    // slots, so a run gets one worker per that many slots that its colour
    // sets' parts read between them (at most the threads asked for); tests
    // pass 1 to run small networks on every worker.
    static constexpr int64_t kSlotsPerWorker = int64_t{1} << 15;

    explicit FormulaEngine(int64_t slotsPerWorker = kSlotsPerWorker) : slotsPerWorker_(slotsPerWorker) {}
    std::string_view Name() const override { return kName; }
    void Count(const Network& network, const CountSettings& settings, CountTable& counts) override;

private:
    int64_t slotsPerWorker_;
};
