// colorbits_stage_times: runs colorbits' stages on the same command line as
// colorbits itself and prints the wall time of each stage, so a benchmark can
// show where a run's time goes (reading, sizing the counts, counting,
// writing). A benchmark program only; the tool itself never prints timings.
#include <chrono>
#include <cstdio>

#include "catalogue/Catalogue.h"
#include "counts/ColorSets.h"
#include "engines/CountBound.h"
#include "engines/CountingEngine.h"
#include "main/CommandLine.h"
#include "network/ColorReader.h"
#include "network/GwReader.h"
#include "network/InputFile.h"
#include "output/NodeVectorWriter.h"
#include "util/Processors.h"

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
    const Clock::time_point start = Clock::now();
    RunSettings settings = ReadPaths(argc, argv);
    InputFile networkFile(settings.networkPath);
    InputFile colorFile(settings.colorPath);
    ReadOptions(argc, argv, settings);
    ValidateOptions(settings);
    NO_ORBITS = OrbitCountForSizeLimit(settings.sizeLimit);

    StageClock clock;
    Network network = ReadNetwork(networkFile);
    clock.Lap("network");
    const int32_t highestColor = ReadColors(colorFile, settings.networkPath, network);
    network.nodeIndex = {};  // as colorbits does: the names are looked up only to colour the nodes
    clock.Lap("colors");
    CountSettings count;
    count.sizeLimit = settings.sizeLimit;
    count.highestColor = highestColor;
    count.threads = settings.threadsGiven ? settings.threads : AvailableProcessors();
    const CountWidths widths = ChooseCountWidths(network, settings.sizeLimit);
    CountTable counts = SizeCountVectors(network, NO_ORBITS, highestColor, widths.storage);
    count.colorSets = counts.ColorSets();
    count.wideArithmetic = widths.wideArithmetic;
    clock.Lap("size counts");
    const std::string_view engine =
        settings.engine.empty() ? DefaultEngineName(network, count) : std::string_view(settings.engine);
    if (count.colorSets > 0) CreateEngine(engine)->Count(network, count, counts);
    clock.Lap("count");
    WriteNodeVectors(settings.outputPath, network, counts, count.threads);
    clock.Lap("write");
    std::printf("%-12s %10.6f s  (%.*s, %d threads)\n", "total",
                std::chrono::duration<double>(Clock::now() - start).count(), static_cast<int>(engine.size()),
                engine.data(), count.threads);
    return 0;
}
