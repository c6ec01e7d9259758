#include "output/NodeVectorWriter.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "orbits/Catalogue.h"
#include "output/OutputFile.h"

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

// Formats the lines into one buffer and hands it to flush(text) whenever it
// holds a chunk's worth, and at the end.
template <typename Sink>
void FormatInto(const Network& network, int32_t noOrbits, int64_t M, Sink&& flush) {
    constexpr size_t kChunk = size_t{1} << 20;
    std::vector<char> buffer;
    size_t used = 0;
    for (const Node& node : network.nodes) {
        const size_t room = MaxLineBytes(node, noOrbits, M);
        if (buffer.size() < used + room) buffer.resize(std::max(used + room, 2 * buffer.size()));
        used = static_cast<size_t>(WriteLine(buffer.data() + used, node, noOrbits, M) - buffer.data());
        if (used >= kChunk) {
            flush(std::string_view(buffer.data(), used));
            used = 0;
        }
    }
    flush(std::string_view(buffer.data(), used));
}

}  // namespace

std::string FormatNodeVectors(const Network& network, int32_t noOrbits, int64_t M) {
    std::string text;
    FormatInto(network, noOrbits, M, [&](std::string_view chunk) { text += chunk; });
    return text;
}

void WriteNodeVectors(const std::string& path, const Network& network, int32_t noOrbits, int64_t M) {
    OutputFile file(path);
    FormatInto(network, noOrbits, M, [&](std::string_view chunk) { file.Write(chunk); });
    file.Commit();
}
