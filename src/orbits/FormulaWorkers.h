// A fixed team of worker threads for the formulas engine: ForEach hands the
// indices 0..count-1 out in small blocks to whichever worker is free, the
// calling thread working as worker 0, and returns when every index is done.
// With one worker no thread is started and the same code runs inline.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class FormulaWorkers {
public:
    explicit FormulaWorkers(int workers);
    ~FormulaWorkers();
    FormulaWorkers(const FormulaWorkers&) = delete;
    FormulaWorkers& operator=(const FormulaWorkers&) = delete;

    int Count() const { return workers_; }

    // Calls body(worker, i) for every i in [0, count); worker is 0..Count()-1
    // and names per-worker scratch. Blocks of `block` indices are taken in
    // increasing order, so work placed at low indices starts first.
    template <typename Body>
    void ForEach(int64_t count, Body&& body, int64_t block = 32) {
        if (count <= block) {  // not worth waking anyone
            for (int64_t i = 0; i < count; ++i) body(0, i);
            return;
        }
        std::atomic<int64_t> next{0};
        RunOnEveryWorker([&](int worker) {
            for (;;) {
                const int64_t begin = next.fetch_add(block, std::memory_order_relaxed);
                if (begin >= count) return;
                const int64_t end = begin + block < count ? begin + block : count;
                for (int64_t i = begin; i < end; ++i) body(worker, i);
            }
        });
    }

private:
    void RunOnEveryWorker(const std::function<void(int)>& job);
    void Serve(int worker);

    const int workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t generation_ = 0;
    int busy_ = 0;
    bool stop_ = false;
};
