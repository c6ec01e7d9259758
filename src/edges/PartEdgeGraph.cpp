#include "edges/PartEdgeGraph.h"

#include <algorithm>
#include <utility>

#include "counts/ColorParts.h"
#include "util/UnusedRoom.h"

void PartEdgeGraph::Build(const RankedEdges& ranked, uint32_t allowed) {
    const CompactGraph& whole = ranked.graph;
    const int32_t n = whole.NodeCount();
    CompactGraph::Lists lists = graph_.Release();
    lists.offsets.assign(1, 0);
    lists.offsets.reserve(static_cast<size_t>(n) + 1);
    lists.targets.clear();
    listEdge_.clear();
    earlierCount_.assign(static_cast<size_t>(n), 0);
    for (int32_t v = 0; v < n; ++v) {
        if (InPart(ranked.colorBit[v], allowed)) {
            const std::span<const int32_t> list = whole.Neighbors(v);
            for (size_t k = 0; k < list.size(); ++k) {
                const int32_t u = list[k];
                if (!InPart(ranked.colorBit[u], allowed)) continue;
                earlierCount_[v] += u < v;
                lists.targets.push_back(u);
                if (u > v) listEdge_.push_back(ranked.edgeOf[static_cast<size_t>(whole.EntryOf(v)) + k]);
            }
        }
        lists.offsets.push_back(static_cast<int64_t>(lists.targets.size()));
    }
    graph_ = CompactGraph(std::move(lists));
    NumberEdges();
}

void PartEdgeGraph::ReleaseUnusedRoom() {
    CompactGraph::Lists lists = graph_.Release();
    ::ReleaseUnusedRoom(lists.targets);
    graph_ = CompactGraph(std::move(lists));
    ::ReleaseUnusedRoom(edgeAt_);
    ::ReleaseUnusedRoom(listEdge_);
    ::ReleaseUnusedRoom(ends_);
}

void PartEdgeGraph::NumberEdges() {
    const int32_t n = graph_.NodeCount();
    edgeAt_.resize(static_cast<size_t>(graph_.EntryCount()));
    ends_.resize(listEdge_.size());
    std::vector<int64_t> nextLower(static_cast<size_t>(n));
    for (int32_t v = 0; v < n; ++v) nextLower[v] = graph_.EntryOf(v);
    int32_t number = 0;
    for (int32_t v = 0; v < n; ++v) {
        const std::span<const int32_t> list = graph_.Neighbors(v);
        for (size_t k = static_cast<size_t>(earlierCount_[v]); k < list.size(); ++k) {
            edgeAt_[static_cast<size_t>(graph_.EntryOf(v)) + k] = number;
            edgeAt_[static_cast<size_t>(nextLower[list[k]]++)] = number;
            ends_[static_cast<size_t>(number)] = {v, list[k]};
            ++number;
        }
    }
}
