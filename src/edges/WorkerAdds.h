// Adds from the workers of one pass to values kept by edge or by list entry.
// With one worker they are plain adds. With more, the values at the first
// `hot` indices are added in each worker's own copy and summed in when the
// pass ends (Merge); the others take an atomic add. A part's edges and
// entries are numbered from the hubs on (PartEdgeGraph), and the hubs' edges
// are the ones that the pivots of every worker reach at once: there, atomic
// adds to one cache line from many cores cost several times what the pass
// itself does (bench/DECISIONS.md). The copies live in a WorkerAddRoom of
// bounded size, kept from pass to pass.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "counts/AtomicAdd.h"
#include "util/WorkerTeam.h"

// The workers' copies, all 0 between passes, with a mark per run of
// kRun indices that a worker has added to: `bytesPerWorker` each, taken at
// the first pass that has more than one worker. They are used only while
// the graph is crowded (many triangles per edge, SetCrowded): on sparse
// graphs few adds meet on one edge, and the copies, beyond the cores'
// caches, cost more than the atomic adds.
class WorkerAddRoom {
public:
    static constexpr uint64_t kDefaultBytesPerWorker = uint64_t{4} << 20;
    static constexpr int64_t kRun = 64;

    struct Copy {
        std::vector<uint64_t> values;
        std::vector<uint8_t> touched;  // by run of kRun indices
    };

    explicit WorkerAddRoom(uint64_t bytesPerWorker = kDefaultBytesPerWorker) : bytesPerWorker_(bytesPerWorker) {}

    // Whether the passes from now on use the copies: on a graph of `edges`
    // edges with `triangleEnds` ends of triangles on edges (three per
    // triangle), when they average kCrowdedTriangles a edge or more.
    void SetCrowded(uint64_t triangleEnds, int64_t edges) {
        crowded_ = triangleEnds >= kCrowdedTriangles * static_cast<uint64_t>(edges);
    }
    bool Crowded() const { return crowded_; }

    // The copies for a team of `workers`.
    std::vector<Copy>& Copies(int workers) {
        if (static_cast<int>(copies_.size()) != workers) {
            const size_t words = static_cast<size_t>(bytesPerWorker_ / sizeof(uint64_t));
            copies_.assign(static_cast<size_t>(workers),
                           Copy{std::vector<uint64_t>(words, 0), std::vector<uint8_t>(words / kRun + 1, 0)});
        }
        return copies_;
    }

private:
    static constexpr uint64_t kCrowdedTriangles = 4;

    uint64_t bytesPerWorker_;
    bool crowded_ = false;
    std::vector<Copy> copies_;
};

class WorkerAdds {
public:
    static constexpr int kMaxValues = 12;

    // `values` are the pass's arrays, each sized for it; adds to index i of
    // every array share a cache line in a worker's copy. One WorkerAdds at a
    // time uses a room.
    WorkerAdds(std::initializer_list<std::vector<uint64_t>*> values, WorkerTeam& team, WorkerAddRoom& room)
        : count_(static_cast<int>(values.size())), team_(team), shared_(team.Count() > 1) {
        if (count_ > kMaxValues) throw std::logic_error("WorkerAdds takes at most kMaxValues arrays");
        int64_t size = INT64_MAX;
        for (int k = 0; k < count_; ++k) {
            data_[k] = values.begin()[k]->data();
            size = std::min(size, static_cast<int64_t>(values.begin()[k]->size()));
        }
        if (!shared_ || !room.Crowded()) return;
        copies_ = &room.Copies(team.Count());
        hot_ = std::min(size, static_cast<int64_t>((*copies_)[0].values.size()) / count_);
    }
    WorkerAdds(const WorkerAdds&) = delete;
    WorkerAdds& operator=(const WorkerAdds&) = delete;

    // values[which][index] += amount, from worker `worker`.
    void Add(int worker, int which, int64_t index, uint64_t amount) {
        if (!shared_) [[likely]] {
            data_[which][index] += amount;
        } else if (index < hot_) {
            WorkerAddRoom::Copy& copy = (*copies_)[static_cast<size_t>(worker)];
            copy.values[static_cast<size_t>(index * count_ + which)] += amount;
            copy.touched[static_cast<size_t>(index / WorkerAddRoom::kRun)] = 1;
        } else {
            AtomicAdd(data_[which][index], amount);
        }
    }

    // Sums the workers' copies into the values and clears them (the runs
    // they added to): the values are complete after it, and the room is
    // ready for the next pass.
    void Merge() {
        if (hot_ == 0) return;
        const int64_t runs = (hot_ + WorkerAddRoom::kRun - 1) / WorkerAddRoom::kRun;
        const int64_t blocks = (runs + kRunsPerBlock - 1) / kRunsPerBlock;
        team_.ForEach(blocks, [&](int, int64_t block) {
            const int64_t lastRun = std::min(runs, (block + 1) * kRunsPerBlock);
            for (WorkerAddRoom::Copy& copy : *copies_) {
                for (int64_t run = block * kRunsPerBlock; run < lastRun; ++run) {
                    if (copy.touched[static_cast<size_t>(run)] != 0) MergeRun(copy, run);
                }
            }
        }, Handout::Fixed(1));
        hot_ = 0;
    }

private:
    static constexpr int64_t kRunsPerBlock = 64;

    void MergeRun(WorkerAddRoom::Copy& copy, int64_t run) {
        copy.touched[static_cast<size_t>(run)] = 0;
        const int64_t end = std::min(hot_, (run + 1) * WorkerAddRoom::kRun);
        for (int64_t i = run * WorkerAddRoom::kRun; i < end; ++i) {
            for (int k = 0; k < count_; ++k) {
                uint64_t& added = copy.values[static_cast<size_t>(i * count_ + k)];
                data_[k][i] += added;
                added = 0;
            }
        }
    }

    std::array<uint64_t*, kMaxValues> data_{};
    const int count_;
    WorkerTeam& team_;
    const bool shared_;
    int64_t hot_ = 0;
    std::vector<WorkerAddRoom::Copy>* copies_ = nullptr;  // by worker: by index, then value
};

// One worker's adds to a WorkerAdds: add(which, index, amount).
class WorkerAdder {
public:
    WorkerAdder(WorkerAdds& adds, int worker) : adds_(adds), worker_(worker) {}
    void operator()(int which, int64_t index, uint64_t amount) const { adds_.Add(worker_, which, index, amount); }

private:
    WorkerAdds& adds_;
    int worker_;
};
