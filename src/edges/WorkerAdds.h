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
#include <vector>

#include "counts/AtomicAdd.h"
#include "util/WorkerTeam.h"

// The workers' copies, all 0 between passes: `bytesPerWorker` each, taken
// at the first pass that has more than one worker.
class WorkerAddRoom {
public:
    static constexpr uint64_t kDefaultBytesPerWorker = uint64_t{4} << 20;

    explicit WorkerAddRoom(uint64_t bytesPerWorker = kDefaultBytesPerWorker) : bytesPerWorker_(bytesPerWorker) {}

    // Worker w's copy, for a team of `workers`.
    std::vector<uint64_t>& CopyOf(int w, int workers) {
        if (static_cast<int>(copies_.size()) != workers) {
            const size_t words = static_cast<size_t>(bytesPerWorker_ / sizeof(uint64_t));
            copies_.assign(static_cast<size_t>(workers), std::vector<uint64_t>(words, 0));
        }
        return copies_[static_cast<size_t>(w)];
    }

private:
    uint64_t bytesPerWorker_;
    std::vector<std::vector<uint64_t>> copies_;
};

class WorkerAdds {
public:
    static constexpr int kMaxValues = 12;

    // `values` are the pass's arrays, each sized for it; adds to index i of
    // every array share a cache line in a worker's copy.
    WorkerAdds(std::initializer_list<std::vector<uint64_t>*> values, WorkerTeam& team, WorkerAddRoom& room)
        : count_(static_cast<int>(values.size())), team_(team), shared_(team.Count() > 1) {
        std::copy(values.begin(), values.end(), values_.begin());
        for (int k = 0; k < count_; ++k) data_[k] = values_[k]->data();
        if (!shared_) return;
        copies_.resize(static_cast<size_t>(team.Count()));
        for (int w = 0; w < team.Count(); ++w) copies_[static_cast<size_t>(w)] = room.CopyOf(w, team.Count()).data();
        int64_t size = static_cast<int64_t>(room.CopyOf(0, team.Count()).size()) / count_;
        for (int k = 0; k < count_; ++k) size = std::min(size, static_cast<int64_t>(values_[k]->size()));
        hot_ = size;
    }
    WorkerAdds(const WorkerAdds&) = delete;
    WorkerAdds& operator=(const WorkerAdds&) = delete;

    // values[which][index] += amount, from worker `worker`.
    void Add(int worker, int which, int64_t index, uint64_t amount) {
        if (!shared_) [[likely]] {
            data_[which][index] += amount;
        } else if (index < hot_) {
            copies_[static_cast<size_t>(worker)][index * count_ + which] += amount;
        } else {
            AtomicAdd(data_[which][index], amount);
        }
    }

    // Sums the workers' copies into the values and clears them: the values
    // are complete after it, and the room is ready for the next pass.
    void Merge() {
        if (hot_ == 0) return;
        const int64_t blocks = (hot_ + kBlock - 1) / kBlock;
        team_.ForEach(blocks, [&](int, int64_t block) {
            const int64_t end = std::min(hot_, (block + 1) * kBlock);
            for (uint64_t* copy : copies_) {
                for (int64_t i = block * kBlock; i < end; ++i) {
                    for (int k = 0; k < count_; ++k) {
                        uint64_t& added = copy[i * count_ + k];
                        data_[k][i] += added;
                        added = 0;
                    }
                }
            }
        }, Handout::Fixed(1));
        hot_ = 0;
    }

private:
    static constexpr int64_t kBlock = 2048;

    std::array<std::vector<uint64_t>*, kMaxValues> values_{};
    std::array<uint64_t*, kMaxValues> data_{};
    const int count_;
    WorkerTeam& team_;
    const bool shared_;
    int64_t hot_ = 0;
    std::vector<uint64_t*> copies_;  // by worker: by index, then value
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
