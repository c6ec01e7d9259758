// The workers' adds to per-edge values: whatever the team and the room, and
// whether an index falls in the workers' copies or takes an atomic add, the
// values after Merge are the plain sums, and the room is clean for the next
// pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "edges/WorkerAdds.h"
#include "util/WorkerTeam.h"

namespace {

struct Case {
    int workers;
    uint64_t roomBytesPerWorker;  // 0: every index atomic; small: a few indices copied; large: all
    bool crowded;                 // false: no copies
};

constexpr int64_t kAdds = 5000, kEdges = 301;

// Add i of a pass: to which edge (many adds meet on each), and how much
// (some wrap around 2^64, as the passes' take-aways do).
int64_t EdgeOf(int64_t i, int pass) { return (i * 7919 + pass) % kEdges; }
uint64_t AmountOf(int64_t i) { return static_cast<uint64_t>(i % 13) + 1 + (i % 5 == 0 ? ~uint64_t{0} : 0); }

// One pass: each add goes to an edge's value and, three times over, to an
// entry of the second array (twice as long, as the passes' by-entry values).
void RunPass(WorkerTeam& team, WorkerAddRoom& room, int pass, std::vector<uint64_t>& byEdge,
             std::vector<uint64_t>& byEntry) {
    WorkerAdds adds({&byEdge, &byEntry}, team, room);
    team.ForEach(kAdds, [&](int worker, int64_t i) {
        adds.Add(worker, 0, EdgeOf(i, pass), AmountOf(i));
        adds.Add(worker, 1, 2 * EdgeOf(i, pass) + 1, 3 * AmountOf(i));
    }, Handout::UpTo(4));
    adds.Merge();
}

TEST(WorkerAdds, SumsAreThePlainSumsForEveryTeamAndRoom) {
    const std::vector<Case> cases = {{1, 1 << 20, true}, {2, 0, true},       {4, 0, true},      {3, 64, true},
                                     {4, 1000, true},    {2, 1 << 20, true}, {5, 1 << 20, true}, {5, 1 << 20, false}};
    for (const Case& c : cases) {
        WorkerTeam team(c.workers);
        WorkerAddRoom room(c.roomBytesPerWorker);
        room.SetCrowded(c.crowded ? 4 * kEdges : 0, kEdges);
        std::vector<uint64_t> byEdge(kEdges, 0), byEntry(2 * kEdges, 0), wantEdge(kEdges, 0),
            wantEntry(2 * kEdges, 0);
        for (int pass = 0; pass < 3; ++pass) {
            RunPass(team, room, pass, byEdge, byEntry);
            for (int64_t i = 0; i < kAdds; ++i) {
                wantEdge[static_cast<size_t>(EdgeOf(i, pass))] += AmountOf(i);
                wantEntry[static_cast<size_t>(2 * EdgeOf(i, pass) + 1)] += 3 * AmountOf(i);
            }
            ASSERT_EQ(byEdge, wantEdge) << c.workers << " workers, room " << c.roomBytesPerWorker << ", pass " << pass;
            ASSERT_EQ(byEntry, wantEntry) << c.workers << " workers, room " << c.roomBytesPerWorker << ", pass "
                                          << pass;
        }
    }
}

}  // namespace
