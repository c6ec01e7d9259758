#include "edges/EdgeList.h"

#include <algorithm>

#include "counts/ColorSets.h"
#include "counts/CountLayout.h"

namespace {

// Where v lies in u's sorted list, as an entry of the graph.
int64_t EntryOfNeighbor(const CompactGraph& graph, int32_t u, int32_t v) {
    const std::span<const int32_t> list = graph.Neighbors(u);
    return graph.EntryOf(u) + (std::lower_bound(list.begin(), list.end(), v) - list.begin());
}

// The same by looking each record up in the sorted lists: for lists made
// some other way.
EdgeList EdgesBySearch(const Network& network, std::span<const EdgeRecord> records) {
    const CompactGraph graph(network);
    std::vector<bool> seen(static_cast<size_t>(graph.EntryCount()), false);
    EdgeList edges;
    edges.ends.reserve(static_cast<size_t>(graph.EntryCount() / 2));
    for (const EdgeRecord& record : records) {
        if (record.first == record.second) continue;
        const int64_t entry = EntryOfNeighbor(graph, record.first, record.second);
        if (seen[static_cast<size_t>(entry)]) continue;
        seen[static_cast<size_t>(entry)] = true;
        seen[static_cast<size_t>(EntryOfNeighbor(graph, record.second, record.first))] = true;
        edges.ends.push_back(record);
    }
    return edges;
}

}  // namespace

// The reader's lists hold each node's neighbours in the order of their
// edges' first records. So where no edge repeats, replaying the records,
// each record's far end is the next neighbour of its near end not yet met,
// and the near end the next of the far end: then every record but the self
// loops is its edge's first, whatever the lists' order, and no lookup is
// needed. At the first record that is not so (a repeat, or lists made some
// other way) the records are looked up instead.
EdgeList EdgesInRecordOrder(const Network& network, std::span<const EdgeRecord> records) {
    std::vector<uint32_t> met(network.nodes.size(), 0);
    const auto isNext = [&](int32_t u, int32_t v) {
        const std::vector<int32_t>& list = network.nodes[static_cast<size_t>(u)].neighbors;
        const uint32_t next = met[static_cast<size_t>(u)];
        return next < list.size() && list[next] == v;
    };
    EdgeList edges;
    edges.ends.reserve(records.size());
    for (const EdgeRecord& record : records) {
        const auto [u, v] = record;
        if (u == v) continue;
        if (!isNext(u, v) || !isNext(v, u)) return EdgesBySearch(network, records);
        ++met[static_cast<size_t>(u)], ++met[static_cast<size_t>(v)];
        edges.ends.push_back(record);
    }
    return edges;
}

std::vector<int32_t> EdgeOfEntry(const CompactGraph& graph, std::span<const int32_t> rankOf, const EdgeList& edges) {
    std::vector<int32_t> edgeOf(static_cast<size_t>(graph.EntryCount()), -1);
    for (int64_t e = 0; e < edges.Count(); ++e) {
        const int32_t u = rankOf.empty() ? edges.ends[e].first : rankOf[edges.ends[e].first];
        const int32_t v = rankOf.empty() ? edges.ends[e].second : rankOf[edges.ends[e].second];
        edgeOf[static_cast<size_t>(EntryOfNeighbor(graph, u, v))] = static_cast<int32_t>(e);
        edgeOf[static_cast<size_t>(EntryOfNeighbor(graph, v, u))] = static_cast<int32_t>(e);
    }
    return edgeOf;
}

std::vector<uint8_t> EdgeClasses(const Network& network, const EdgeList& edges) {
    const auto classOf = [&](int32_t v) { return ColorClassOfBit(ColorBit(network.nodes[static_cast<size_t>(v)].color)); };
    std::vector<uint8_t> classes(static_cast<size_t>(edges.Count()));
    for (size_t e = 0; e < classes.size(); ++e) {
        classes[e] = static_cast<uint8_t>(EdgeClassOf(classOf(edges.ends[e].first), classOf(edges.ends[e].second)));
    }
    return classes;
}
