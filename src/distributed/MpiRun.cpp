#include "distributed/MpiRun.h"

#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <span>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "counts/ColorSets.h"
#include "distributed/ColorSetParts.h"
#include "distributed/RankPlan.h"
#include "engines/CountBound.h"
#include "engines/CountingEngine.h"
#include "main/CommandLine.h"
#include "network/ColorReader.h"
#include "network/GwReader.h"
#include "network/InputFile.h"
#include "output/NodeVectorWriter.h"
#include "output/OutputFile.h"
#include "util/Conversions.h"
#include "util/Exit.h"
#include "util/Processors.h"
#include "util/SystemLimits.h"

namespace {

constexpr int kTextTag = 1;
constexpr int kRowsTag = 2;
// The largest message of rows, a buffer each for sending and receiving.
constexpr int64_t kRowsMessageBytes = int64_t{4} << 20;
// The largest message: MPI counts are ints.
constexpr uint64_t kMessageBytes = uint64_t{1} << 30;

struct Job {
    int rank = 0;
    int ranks = 1;
    int ranksHere = 1;  // the ranks on this machine
};

void Check(int status, const char* what) {
    if (status == MPI_SUCCESS) return;
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    MPI_Error_string(status, text, &length);
    Exit(std::string("Error: MPI ") + what + " failed (" + std::string(text, static_cast<size_t>(length)) + ")");
}

void BroadcastBytes(void* data, uint64_t bytes) {
    auto* at = static_cast<char*>(data);
    for (uint64_t done = 0; done < bytes; done += kMessageBytes) {
        const auto step = static_cast<int>(std::min(kMessageBytes, bytes - done));
        Check(MPI_Bcast(at + done, step, MPI_BYTE, 0, MPI_COMM_WORLD), "broadcast");
    }
}

template <typename T>
void BroadcastVector(std::vector<T>& values) {
    uint64_t size = values.size();
    BroadcastBytes(&size, sizeof size);
    values.resize(size);
    BroadcastBytes(values.data(), size * sizeof(T));
}

// The network read on rank 0, copied to every other rank: names, colours
// and neighbour lists in their order (the lookup by name stays on rank 0).
void BroadcastNetwork(const Job& job, Network& network) {
    std::vector<int32_t> colors, degrees, targets;
    std::vector<uint32_t> nameLengths;
    std::vector<char> names;
    if (job.rank == 0) {
        for (const Node& node : network.nodes) {
            colors.push_back(node.color);
            degrees.push_back(static_cast<int32_t>(node.neighbors.size()));
            targets.insert(targets.end(), node.neighbors.begin(), node.neighbors.end());
            nameLengths.push_back(static_cast<uint32_t>(node.name.size()));
            names.insert(names.end(), node.name.begin(), node.name.end());
        }
    }
    BroadcastVector(colors);
    BroadcastVector(degrees);
    BroadcastVector(targets);
    BroadcastVector(nameLengths);
    BroadcastVector(names);
    if (job.rank == 0) return;
    network.nodes.resize(colors.size());
    size_t target = 0, name = 0;
    for (size_t v = 0; v < colors.size(); ++v) {
        Node& node = network.nodes[v];
        node.color = colors[v];
        node.neighbors.assign(targets.begin() + static_cast<int64_t>(target),
                              targets.begin() + static_cast<int64_t>(target + static_cast<size_t>(degrees[v])));
        target += static_cast<size_t>(degrees[v]);
        node.name.assign(names.data() + name, nameLengths[v]);
        name += nameLengths[v];
    }
}

// Rank 0 reads and checks everything the single-process run checks before
// counting, with the same messages; a failure ends it there, and the job
// with it. The other ranks then read the same command line, now known to be
// good, and receive the network.
struct Input {
    RunSettings settings;
    Network network;
    int32_t highestColor = 0;
};

Input ReadInput(const Job& job, int argc, char** argv) {
    Input input;
    if (job.rank == 0) {
        input.settings = ReadPaths(argc, argv);
        InputFile networkFile(input.settings.networkPath);
        InputFile colorFile(input.settings.colorPath);
        ReadOptions(argc, argv, input.settings);
        ValidateOptions(input.settings);
        input.network = ReadNetwork(networkFile);
        input.highestColor = ReadColors(colorFile, input.settings.networkPath, input.network);
        const CountWidths widths = ChooseCountWidths(input.network, input.settings.sizeLimit);
        if (!widths.fits) {
            Exit("Error: Some counts of " + input.settings.networkPath + " could exceed 128 bits at graphlet size " +
                 ToString(input.settings.sizeLimit));
        }
        if (input.network.Size() > 0) {
            CountableColorSets(input.highestColor, OrbitCountForSizeLimit(input.settings.sizeLimit), widths.storage);
        }
    }
    BroadcastBytes(&input.highestColor, sizeof input.highestColor);
    if (job.rank != 0) {
        input.settings = ReadPaths(argc, argv);
        ReadOptions(argc, argv, input.settings);
    }
    BroadcastNetwork(job, input.network);
    return input;
}

// Ends the job with status 1 when `ok` is false on any rank; the lowest such
// rank writes its message before any rank ends.
void AgreeOrEnd(const Job& job, bool ok, const std::string& message) {
    int failing = ok ? job.ranks : job.rank;
    Check(MPI_Allreduce(MPI_IN_PLACE, &failing, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "reduction");
    if (failing == job.ranks) return;
    if (failing == job.rank) {
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    MPI_Barrier(MPI_COMM_WORLD);
    std::exit(1);
}

// What the counting of one job shares between its steps.
struct Plan {
    std::vector<uint8_t> bits;
    std::vector<uint32_t> parts;
    std::vector<std::vector<int>> partsOf;  // per rank, the indices of its parts in `parts`
    std::vector<int64_t> blocks;
};

Plan MakePlan(const Job& job, const Network& network, int sizeLimit, int64_t colorSets) {
    Plan plan;
    plan.bits = NodeColorBits(network);
    if (colorSets > 0) plan.parts = PartsToCount(plan.bits, sizeLimit);
    std::vector<double> work;
    for (uint32_t q : plan.parts) work.push_back(PartWork(network, plan.bits, q));
    plan.partsOf = ShareOutParts(work, job.ranks);
    plan.blocks = NodeBlocks(plan.bits, plan.parts, job.ranks);
    return plan;
}

// A message of rows: its part, the first node it holds, then one row per
// member of the part from that node on, within the receiver's block.
struct RowsHeader {
    uint32_t part;
    uint32_t rows;
    int64_t firstNode;
};

// Takes in the rows other ranks send for this rank's block, on a thread of
// its own, until every other rank has sent its empty last message. It waits
// by testing and sleeping, so it takes no processor from the counting.
class RowReceiver {
public:
    RowReceiver(const Job& job, const Plan& plan, BlockAssembly& assembly, int64_t rowBytes)
        : job_(job), plan_(plan), assembly_(assembly), rowBytes_(rowBytes),
          thread_([this] { TakeEverything(); }) {}
    ~RowReceiver() { Join(); }
    RowReceiver(const RowReceiver&) = delete;
    RowReceiver& operator=(const RowReceiver&) = delete;

    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    void TakeEverything() {
        try {
            std::vector<unsigned char> message(kRowsMessageBytes);
            for (int open = job_.ranks - 1; open > 0;) {
                MPI_Request request;
                Check(MPI_Irecv(message.data(), static_cast<int>(message.size()), MPI_BYTE, MPI_ANY_SOURCE,
                                kRowsTag, MPI_COMM_WORLD, &request),
                      "receive");
                MPI_Status status;
                for (int done = 0;;) {
                    Check(MPI_Test(&request, &done, &status), "receive");
                    if (done != 0) break;
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                int bytes = 0;
                MPI_Get_count(&status, MPI_BYTE, &bytes);
                if (bytes == 0) {
                    --open;
                    continue;
                }
                Take(message.data());
            }
        } catch (const std::bad_alloc&) {
            Exit("Error: Not enough memory to complete the run");
        }
    }

    void Take(const unsigned char* message) {
        RowsHeader header;
        std::memcpy(&header, message, sizeof header);
        const unsigned char* row = message + sizeof header;
        const int64_t end = plan_.blocks[job_.rank + 1];
        uint32_t taken = 0;
        for (int64_t v = header.firstNode; v < end && taken < header.rows; ++v) {
            if (!InPart(plan_.bits[v], header.part)) continue;
            assembly_.Take(header.part, v, row);
            row += rowBytes_;
            ++taken;
        }
    }

    const Job& job_;
    const Plan& plan_;
    BlockAssembly& assembly_;
    const int64_t rowBytes_;
    std::thread thread_;
};

// Sends the rows of members[from, to), all in one rank's block, in messages
// of at most kRowsMessageBytes.
void SendRows(int rank, uint32_t part, std::span<const int32_t> members, const unsigned char* rows, int64_t rowBytes,
              std::vector<unsigned char>& message) {
    const auto perMessage = static_cast<size_t>((kRowsMessageBytes - static_cast<int64_t>(sizeof(RowsHeader))) / rowBytes);
    for (size_t first = 0; first < members.size(); first += perMessage) {
        const size_t count = std::min(perMessage, members.size() - first);
        const RowsHeader header{part, static_cast<uint32_t>(count), members[first]};
        const size_t bytes = sizeof header + count * static_cast<size_t>(rowBytes);
        message.resize(bytes);
        std::memcpy(message.data(), &header, sizeof header);
        std::memcpy(message.data() + sizeof header, rows + first * static_cast<size_t>(rowBytes),
                    count * static_cast<size_t>(rowBytes));
        Check(MPI_Send(message.data(), static_cast<int>(bytes), MPI_BYTE, rank, kRowsTag, MPI_COMM_WORLD), "send");
    }
}

// Counts this rank's parts one after another, handing each row to the rank
// that keeps its node as soon as its part is counted (this rank's own rows
// straight into its block), while the receiver takes in the others' rows.
void CountParts(const Job& job, const Network& network, const Plan& plan, const CountSettings& settings,
                CountingEngine& engine, CountWidth width, BlockAssembly& assembly) {
    const auto rowBytes = static_cast<int64_t>(OrbitCountForSizeLimit(settings.sizeLimit)) * static_cast<int64_t>(width);
    RowReceiver receiver(job, plan, assembly, rowBytes);
    std::vector<unsigned char> message;
    for (int index : plan.partsOf[job.rank]) {
        const uint32_t q = plan.parts[index];
        const std::vector<int32_t> members = PartMembers(plan.bits, q);
        CountTable counts = CountPart(network, members, settings, engine, width);
        const auto* rows = reinterpret_cast<const unsigned char*>(counts.NarrowRow(0));
        // Every rank after this one first, so that they can go on while
        // this rank takes its own rows.
        for (int step = 1; step <= job.ranks; ++step) {
            const int r = (job.rank + step) % job.ranks;
            const auto low = std::lower_bound(members.begin(), members.end(), plan.blocks[r]);
            const auto high = std::lower_bound(low, members.end(), plan.blocks[r + 1]);
            const auto first = static_cast<size_t>(low - members.begin()), count = static_cast<size_t>(high - low);
            if (r != job.rank) {
                SendRows(r, q, std::span<const int32_t>(members).subspan(first, count), rows + first * rowBytes,
                         rowBytes, message);
                continue;
            }
            for (size_t i = first; i < first + count; ++i) assembly.Take(q, members[i], rows + i * rowBytes);
        }
    }
    for (int r = 0; r < job.ranks; ++r) {
        if (r != job.rank) Check(MPI_Send(nullptr, 0, MPI_BYTE, r, kRowsTag, MPI_COMM_WORLD), "send");
    }
    receiver.Join();
}

// Rank 0 writes its own lines, then every other rank's in rank order, as
// they stream in; the file is moved into place once the last has come.
void WriteLines(const Job& job, const std::string& path, const Network& network, const CountTable& block,
                int64_t firstNode, int threads) {
    if (job.rank == 0) {
        OutputFile file(path);
        FormatNodeVectorLines(network, block, firstNode, threads, [&](std::string_view text) { file.Write(text); });
        std::vector<char> text;
        for (int r = 1; r < job.ranks; ++r) {
            for (;;) {
                MPI_Status status;
                Check(MPI_Probe(r, kTextTag, MPI_COMM_WORLD, &status), "receive");
                int bytes = 0;
                MPI_Get_count(&status, MPI_BYTE, &bytes);
                text.resize(static_cast<size_t>(bytes));
                Check(MPI_Recv(text.data(), bytes, MPI_BYTE, r, kTextTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
                      "receive");
                if (bytes == 0) break;
                file.Write({text.data(), text.size()});
            }
        }
        file.Commit();
        return;
    }
    FormatNodeVectorLines(network, block, firstNode, threads, [&](std::string_view text) {
        for (size_t done = 0; done < text.size(); done += kMessageBytes) {
            const auto bytes = static_cast<int>(std::min<uint64_t>(kMessageBytes, text.size() - done));
            Check(MPI_Send(text.data() + done, bytes, MPI_BYTE, 0, kTextTag, MPI_COMM_WORLD), "send");
        }
    });
    Check(MPI_Send(nullptr, 0, MPI_BYTE, 0, kTextTag, MPI_COMM_WORLD), "send");
}

Job JoinJob() {
    Job job;
    MPI_Comm_rank(MPI_COMM_WORLD, &job.rank);
    MPI_Comm_size(MPI_COMM_WORLD, &job.ranks);
    MPI_Comm here;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, job.rank, MPI_INFO_NULL, &here);
    MPI_Comm_size(here, &job.ranksHere);
    MPI_Comm_free(&here);
    return job;
}

}  // namespace

int RunColorbitsMpi(int argc, char** argv, MpiStageTimes* times) {
    const Job job = JoinJob();
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    MpiStageTimes ignored;
    MpiStageTimes& stages = times != nullptr ? *times : ignored;
    stages.rank = job.rank;
    double lap = MPI_Wtime();
    auto Lap = [&](double& stage) {
        const double now = MPI_Wtime();
        stage = now - lap;
        lap = now;
    };
    Input input = ReadInput(job, argc, argv);
    Lap(stages.read);
    const RunSettings& settings = input.settings;
    const Network& network = input.network;
    NO_ORBITS = OrbitCountForSizeLimit(settings.sizeLimit);
    const CountWidths widths = ChooseCountWidths(network, settings.sizeLimit);
    // Rank 0 has checked that M fits wherever there are nodes.
    const int64_t colorSets = std::max<int64_t>(ColorSetCount(input.highestColor), 0);
    // Without -t, the processors are shared by the ranks on one machine.
    const int processors = AvailableProcessors();
    const int threads = settings.threadsGiven ? std::min(settings.threads, processors)
                                              : std::max(1, processors / job.ranksHere);

    const Plan plan = MakePlan(job, network, settings.sizeLimit, colorSets);
    const int64_t firstNode = plan.blocks[job.rank];
    const int64_t blockNodes = plan.blocks[job.rank + 1] - firstNode;
    const auto width = static_cast<uint64_t>(widths.storage);
    const uint64_t rowBytes = static_cast<uint64_t>(NO_ORBITS) * width;
    uint64_t largestPart = 0;  // in nodes
    for (int index : plan.partsOf[job.rank]) {
        const uint32_t q = plan.parts[index];
        largestPart = std::max<uint64_t>(largestPart, std::count_if(plan.bits.begin(), plan.bits.end(),
                                                                    [&](uint8_t bit) { return InPart(bit, q); }));
    }
    const int64_t valuesPerNode = int64_t{NO_ORBITS} * colorSets;
    const uint64_t writerBytes = NodeVectorWriterBytes(network, valuesPerNode, widths.storage, 1);
    const uint64_t needed = static_cast<uint64_t>(blockNodes) * (static_cast<uint64_t>(valuesPerNode) * width + rowBytes) +
                            largestPart * rowBytes + 2 * static_cast<uint64_t>(kRowsMessageBytes) + writerBytes;
    AgreeOrEnd(job, FitsInMemory(1, needed),
               NotEnoughMemoryForCounts(static_cast<uint64_t>(network.Size()), NO_ORBITS, colorSets));
    if (job.rank == 0) WarnColors(network);

    CountTable block(blockNodes, NO_ORBITS, colorSets, widths.storage);
    BlockAssembly assembly(block, firstNode, plan.bits, settings.sizeLimit);
    CountSettings count;
    count.sizeLimit = settings.sizeLimit;
    count.highestColor = input.highestColor;
    count.colorSets = colorSets;
    count.wideArithmetic = widths.wideArithmetic;
    count.threads = threads;
    const std::string_view engineName =
        settings.engine.empty() ? DefaultEngineName(network, count) : std::string_view(settings.engine);
    const std::unique_ptr<CountingEngine> engine = CreateEngine(engineName);
    CountParts(job, network, plan, count, *engine, widths.storage, assembly);
    if (!plan.parts.empty()) assembly.Finish(threads);
    Lap(stages.count);

    WriteLines(job, settings.outputPath, network, block, firstNode, WorkersThatFit(threads, 0, writerBytes));
    Lap(stages.write);
    MPI_Finalize();
    return 0;
}
