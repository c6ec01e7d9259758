// colorbits_stage_times: runs colorbits' stages on the same command line as
// colorbits itself and prints the wall time of each stage, so a benchmark can
// show where a run's time goes (reading both files, sizing the counts,
// counting, writing), for node orbits or, with -o edges, edge orbits. A
// benchmark program only; the tool itself never prints timings.
#include <chrono>
#include <cstdio>

#include "catalogue/Catalogue.h"
#include "catalogue/EdgeOrbits.h"
#include "edges/EdgeList.h"
#include "main/CommandLine.h"
#include "main/ProgramMain.h"
#include "output/NodeVectorWriter.h"
#include "run/ColoredInput.h"
#include "run/CountRun.h"

namespace {

using Clock = std::chrono::steady_clock;

class StageClock {
public:
    void Lap(const char* stage) {
        const Clock::time_point now = Clock::now();
        std::printf("%-12s %10.6f s\n", stage, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }

private:
    Clock::time_point last_ = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    return RunAsProgram([&] {
        const Clock::time_point start = Clock::now();
        OpenedCommandLine line(argc, argv);
        const RunSettings& settings = line.settings;
        NO_ORBITS = CountsEdgeOrbits(settings) ? EdgeOrbitCountForSizeLimit(settings.sizeLimit)
                                               : OrbitCountForSizeLimit(settings.sizeLimit);

        StageClock clock;
        const CountRequest request = CountRequestOf(settings);
        const bool edges = CountsEdgeOrbits(settings);
        EdgeRecords records;
        ColoredNetwork input = ReadColoredNetwork(line.networkFile, line.colorFile, edges ? 0 : NO_ORBITS,
                                                  CountThreads(request.threads), edges ? &records : nullptr);
        const EdgeList edgeList = edges ? EdgesInRecordOrder(input.network, records) : EdgeList{};
        clock.Lap("read");
        const CountPlan plan = PlanCount(input.network, input.highestColor, request);
        CountTable counts = edges ? SizeEdgeTable(input.network, edgeList, plan) : SizeTable(input.network, plan);
        clock.Lap("size counts");
        if (edges) {
            CountEdgesInto(input.network, edgeList, plan, counts);
        } else {
            CountInto(input.network, plan, counts);
        }
        clock.Lap("count");
        // The memory bound that the scale and edge benchmarks hold peak
        // memory to: the table, 200 bytes a node and an edge, and 64 MB.
        int64_t ends = 0;
        for (const Node& node : input.network.nodes) ends += static_cast<int64_t>(node.neighbors.size());
        constexpr double kMiB = 1 << 20;
        const double tableMiB = static_cast<double>(counts.Slots()) * (counts.Wide() ? 16.0 : 8.0) / kMiB;
        const double boundMiB =
            tableMiB + (200.0 * static_cast<double>(input.network.Size() + ends / 2) + 64e6) / kMiB;
        const LineNames names = edges ? LineNames(input.network, edgeList.ends) : LineNames(input.network);
        WriteNodeVectors(settings.outputPath, names, counts, plan.threads, {}, OutputForm(settings));
        clock.Lap("write");
        std::printf("%-12s %10.6f s  (%s, %d threads)\n", "total",
                    std::chrono::duration<double>(Clock::now() - start).count(), plan.engine.c_str(), plan.threads);
        std::printf("%-12s %10.1f MiB  (bound: table + 200 B x (n + m) + 64 MB = %.1f MiB)\n", "table", tableMiB,
                    boundMiB);
        return 0;
    });
}
