// formulas_bench NETWORK COLORS OUTPUT SIZE THREADS ENGINE [REPEATS]
// Runs the stages of one colorbits run and prints one tab-separated line:
// network, colours, engine, size limit, threads, then the seconds spent
// reading (both files, the colour sets sized), counting and writing, their
// total, and the peak resident memory in MB. With REPEATS > 1 the counting
// is repeated on fresh counts and the fastest time kept. The file is
// formatted on THREADS threads, as colorbits formats it.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/Catalogue.h"
#include "counts/ColorSets.h"
#include "engines/CountBound.h"
#include "engines/CountingEngine.h"
#include "network/ColorReader.h"
#include "network/GwReader.h"
#include "network/InputFile.h"
#include "output/NodeVectorWriter.h"
#include "util/Conversions.h"
#include "util/Exit.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) Exit("Usage: formulas_bench NETWORK COLORS OUTPUT SIZE THREADS ENGINE [REPEATS]");
    const std::string networkPath = argv[1], colorPath = argv[2], outputPath = argv[3];
    const int sizeLimit = ToInteger(argv[4]);
    const int threads = ToInteger(argv[5]);
    const std::string engineName = argv[6];
    const int repeats = argc > 7 ? std::max(1, ToInteger(argv[7])) : 1;
    auto engine = CreateEngine(engineName);
    if (engine == nullptr || sizeLimit < 2 || sizeLimit > 5 || threads < 1) {
        Exit("Error: bad engine, size limit or thread count");
    }
    NO_ORBITS = OrbitCountForSizeLimit(sizeLimit);

    auto start = std::chrono::steady_clock::now();
    InputFile networkFile(networkPath);
    InputFile colorFile(colorPath);
    Network network = ReadNetwork(networkFile);
    const int32_t highestColor = ReadColors(colorFile, networkPath, network);
    CountSettings settings;
    settings.sizeLimit = sizeLimit;
    settings.highestColor = highestColor;
    const CountWidths widths = ChooseCountWidths(network, sizeLimit);
    CountTable counts = SizeCountVectors(network, NO_ORBITS, highestColor, widths.storage);
    settings.colorSets = counts.ColorSets();
    settings.wideArithmetic = widths.wideArithmetic;
    settings.threads = threads;
    const double reading = Seconds(start);

    double counting = 1e300;
    for (int round = 0; round < repeats; ++round) {
        if (round > 0) counts = SizeCountVectors(network, NO_ORBITS, highestColor, widths.storage);
        start = std::chrono::steady_clock::now();
        if (settings.colorSets > 0) engine->Count(network, settings, counts);
        counting = std::min(counting, Seconds(start));
    }

    start = std::chrono::steady_clock::now();
    WriteNodeVectors(outputPath, network, counts, threads);
    const double writing = Seconds(start);

    const auto name = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    std::printf("%s\t%s\t%s\t%d\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%.0f\n", name(networkPath).c_str(),
                name(colorPath).c_str(), engineName.c_str(), sizeLimit, threads, reading, counting, writing,
                reading + counting + writing, PeakMegabytes());
    return 0;
}
