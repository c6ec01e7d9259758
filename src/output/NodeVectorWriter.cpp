#include "output/NodeVectorWriter.h"

#include <charconv>

#include "orbits/Catalogue.h"
#include "output/OutputFile.h"

namespace {

// Appends one node's line to `out`.
void AppendLine(std::string& out, const Node& node, int32_t noOrbits, int64_t M) {
    out += node.name;
    char digits[24];
    for (int32_t o = 0; o < noOrbits; ++o) {
        const uint64_t divisor = static_cast<uint64_t>(overcount[ntype2gtype[o]]);
        const uint64_t* counts = node.counts.data() + o * M;
        for (int64_t p = 0; p < M; ++p) {
            const auto result = std::to_chars(digits, digits + sizeof digits, counts[p] / divisor);
            out += '\t';
            out.append(digits, result.ptr);
        }
    }
    out += '\n';
}

template <typename Sink>
void FormatInto(const Network& network, int32_t noOrbits, int64_t M, Sink&& flush) {
    constexpr size_t kChunk = size_t{1} << 20;
    std::string buffer;
    buffer.reserve(2 * kChunk);
    for (const Node& node : network.nodes) {
        AppendLine(buffer, node, noOrbits, M);
        if (buffer.size() >= kChunk) {
            flush(buffer);
            buffer.clear();
        }
    }
    flush(buffer);
}

}  // namespace

std::string FormatNodeVectors(const Network& network, int32_t noOrbits, int64_t M) {
    std::string text;
    FormatInto(network, noOrbits, M, [&](const std::string& chunk) { text += chunk; });
    return text;
}

void WriteNodeVectors(const std::string& path, const Network& network, int32_t noOrbits, int64_t M) {
    OutputFile file(path);
    FormatInto(network, noOrbits, M, [&](const std::string& chunk) { file.Write(chunk); });
    file.Commit();
}
