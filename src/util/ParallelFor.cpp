#include "util/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class AtomicChunks final : public ChunkSource {
public:
    AtomicChunks(int64_t count, const ParallelSettings& settings)
        : count_(count),
          chunk_(std::max<int64_t>(settings.chunk, 1)),
          growth_(settings.growingChunks ? int64_t{16} * std::max(settings.threads, 1) : 0),
          tracked_(static_cast<bool>(settings.onTick)),
          workOf_(settings.workOf),
          totalWork_(settings.workOf ? settings.workOf(0, count) : static_cast<double>(count)) {}

    bool Next(int64_t& begin, int64_t& end) override {
        if (growth_ == 0) {
            begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
        } else {
            begin = next_.load(std::memory_order_relaxed);
            while (begin < count_ &&
                   !next_.compare_exchange_weak(begin, begin + ChunkAt(begin), std::memory_order_relaxed)) {
            }
        }
        if (begin >= count_) return false;
        end = std::min(begin + ChunkAt(begin), count_);
        return true;
    }
    void Done(int64_t begin, int64_t end) override {
        if (!tracked_) return;
        const double work = workOf_ ? workOf_(begin, end) : static_cast<double>(end - begin);
        done_.fetch_add(work, std::memory_order_relaxed);
    }
    double ShareDone() const { return totalWork_ > 0 ? done_.load(std::memory_order_relaxed) / totalWork_ : 1.0; }
    // Hands out nothing more.
    void Stop() { next_.store(count_, std::memory_order_relaxed); }

private:
    int64_t ChunkAt(int64_t begin) const { return growth_ == 0 ? chunk_ : std::max(chunk_, begin / growth_); }

    const int64_t count_;
    const int64_t chunk_;
    const int64_t growth_;  // 0, or a chunk at index i is i / growth_ indices long
    const bool tracked_;
    const std::function<double(int64_t, int64_t)>& workOf_;
    const double totalWork_;
    std::atomic<int64_t> next_{0};
    std::atomic<double> done_{0};
};

}  // namespace

void RunWorkers(int64_t count, const ParallelSettings& settings,
                const std::function<void(int worker, ChunkSource& source)>& worker) {
    AtomicChunks source(count, settings);
    // No more workers than chunks; one even when there is nothing to do.
    const int64_t chunks = (count + std::max<int64_t>(settings.chunk, 1) - 1) / std::max<int64_t>(settings.chunk, 1);
    const int workerCount = static_cast<int>(std::clamp<int64_t>(chunks, 1, std::max(settings.threads, 1)));
    if (workerCount == 1 && !settings.onTick) {
        worker(0, source);  // nothing to wait for: the calling thread is the worker
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;  // the first exception a worker threw
    int running = workerCount;
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<size_t>(workerCount));
        int started = 0;
        for (int w = 0; w < workerCount; ++w) {
            try {
                workers.emplace_back([&, w] {
                    try {
                        worker(w, source);
                    } catch (...) {
                        source.Stop();
                        const std::lock_guard lock(mutex);
                        if (!failure) failure = std::current_exception();
                    }
                    const std::lock_guard lock(mutex);
                    if (--running == 0) finished.notify_all();
                });
                ++started;
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those started share all the work
            }
        }
        std::unique_lock lock(mutex);
        running -= workerCount - started;
        if (started == 0) {
            lock.unlock();
            worker(0, source);
            return;
        }
        while (running > 0) {
            if (settings.onTick) {
                finished.wait_for(lock, settings.tick);
                if (running > 0) {
                    lock.unlock();
                    settings.onTick(source.ShareDone());
                    lock.lock();
                }
            } else {
                finished.wait(lock);
            }
        }
    }  // the workers are joined here
    if (failure) std::rethrow_exception(failure);
}
