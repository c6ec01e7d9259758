#include "output/NodeVectorWriter.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "orbits/Catalogue.h"
#include "output/OutputFile.h"
#include "util/ParallelFor.h"

namespace {

constexpr size_t kMaxValueBytes = 21;  // a TAB and up to 20 digits

// The most bytes a node's line can take.
size_t MaxLineBytes(const Node& node, int32_t noOrbits, int64_t M) {
    return node.name.size() + static_cast<size_t>(noOrbits) * static_cast<size_t>(M) * kMaxValueBytes + 1;
}

// Writes one node's line at `write` and returns its end. Most counts are 0,
// so a count below its divisor is written as 0 without a division.
char* WriteLine(char* write, const Node& node, int32_t noOrbits, int64_t M) {
    write = std::copy(node.name.begin(), node.name.end(), write);
    const uint64_t* counts = node.counts.data();
    for (int32_t o = 0; o < noOrbits; ++o) {
        const uint64_t divisor = static_cast<uint64_t>(overcount[ntype2gtype[o]]);
        for (int64_t p = 0; p < M; ++p) {
            const uint64_t count = *counts++;
            *write++ = '\t';
            if (count < divisor) {
                *write++ = '0';
            } else {
                write = std::to_chars(write, write + 20, count / divisor).ptr;
            }
        }
    }
    *write++ = '\n';
    return write;
}

// Formats nodes begin..end-1 into `buffer` (reused; it grows as needed).
std::string_view FormatNodes(const Network& network, size_t begin, size_t end, int32_t noOrbits, int64_t M,
                             std::vector<char>& buffer) {
    size_t used = 0;
    for (size_t v = begin; v < end; ++v) {
        const Node& node = network.nodes[v];
        const size_t room = MaxLineBytes(node, noOrbits, M);
        if (buffer.size() < used + room) buffer.resize(std::max(used + room, 2 * buffer.size()));
        used = static_cast<size_t>(WriteLine(buffer.data() + used, node, noOrbits, M) - buffer.data());
    }
    return {buffer.data(), used};
}

// Hands the text to flush(text) piece by piece, in node order: blocks of
// about kBlockBytes, formatted `threads` blocks at a time in parallel.
template <typename Sink>
void FormatInto(const Network& network, int32_t noOrbits, int64_t M, int threads, Sink&& flush) {
    constexpr size_t kBlockBytes = size_t{1} << 21;
    const size_t n = network.nodes.size();
    // Most values are a TAB and one digit.
    const size_t lineGuess = 2 * static_cast<size_t>(noOrbits) * static_cast<size_t>(std::max<int64_t>(M, 1)) + 16;
    const size_t blockNodes = std::max<size_t>(1, kBlockBytes / lineGuess);
    const size_t blocks = (n + blockNodes - 1) / blockNodes;
    const size_t round = std::clamp<size_t>(static_cast<size_t>(threads), 1, std::max<size_t>(blocks, 1));
    std::vector<std::vector<char>> buffers(round);
    std::vector<std::string_view> texts(round);
    ParallelSettings parallel;
    parallel.threads = static_cast<int>(round);
    for (size_t first = 0; first < blocks; first += round) {
        const size_t count = std::min(round, blocks - first);
        ParallelFor(
            static_cast<int64_t>(count), parallel, [](int) { return 0; },
            [&](int, int64_t k) {
                const size_t block = first + static_cast<size_t>(k);
                texts[k] = FormatNodes(network, block * blockNodes, std::min(n, (block + 1) * blockNodes), noOrbits,
                                       M, buffers[k]);
            });
        for (size_t k = 0; k < count; ++k) flush(texts[k]);
    }
}

}  // namespace

std::string FormatNodeVectors(const Network& network, int32_t noOrbits, int64_t M, int threads) {
    std::string text;
    FormatInto(network, noOrbits, M, threads, [&](std::string_view chunk) { text += chunk; });
    return text;
}

void WriteNodeVectors(const std::string& path, const Network& network, int32_t noOrbits, int64_t M, int threads) {
    OutputFile file(path);
    FormatInto(network, noOrbits, M, threads, [&](std::string_view chunk) { file.Write(chunk); });
    file.Commit();
}
