// The worker team: every index once, whatever the number of workers, and
// the team can be used again and again.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "orbits/FormulaWorkers.h"

namespace {

TEST(FormulaWorkers, VisitsEveryIndexOnceWithValidWorkerNumbers) {
    for (int threads : {1, 2, 7}) {
        FormulaWorkers workers(threads);
        for (int64_t count : {0, 1, 31, 1000, 4097}) {
            std::vector<std::atomic<int>> visits(count);
            std::atomic<bool> badWorker{false};
            workers.ForEach(count, [&](int worker, int64_t i) {
                if (worker < 0 || worker >= workers.Count()) badWorker = true;
                visits[i].fetch_add(1);
            }, 7);
            for (int64_t i = 0; i < count; ++i) ASSERT_EQ(visits[i].load(), 1) << i << " with " << threads;
            EXPECT_FALSE(badWorker);
        }
    }
}

}  // namespace
