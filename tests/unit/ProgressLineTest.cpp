#include <gtest/gtest.h>

#include "util/ProgressLine.h"

namespace {

struct ProgressCase {
    double share;
    double elapsed;
    const char* expected;
};

constexpr ProgressCase kProgressCases[] = {
    {0.0, 0.4, "Counting: 0.0% done, 0s elapsed"},
    {0.25, 10.0, "Counting: 25.0% done, 10s elapsed, about 30s left"},
    {1.0 / 3, 65.9, "Counting: 33.3% done, 1m05s elapsed, about 2m11s left"},
    {0.999, 7300.0, "Counting: 99.9% done, 2h01m elapsed, about 7s left"},
    {0.99999, 100.0, "Counting: 99.9% done, 1m40s elapsed, about 0s left"},
    {1.0, 12.0, "Counting: 100.0% done, 12s elapsed"},
    {1.5, 12.0, "Counting: 100.0% done, 12s elapsed"},
};

TEST(FormatProgress, ShowsShareElapsedAndTheRestAtThePaceSoFar) {
    for (const ProgressCase& c : kProgressCases) EXPECT_EQ(FormatProgress(c.share, c.elapsed), c.expected) << c.share;
}

TEST(FormatDuration, RoundsDownToWholeSecondsMinutesOrHours) {
    EXPECT_EQ(FormatDuration(-1.0), "0s");
    EXPECT_EQ(FormatDuration(59.99), "59s");
    EXPECT_EQ(FormatDuration(60.0), "1m00s");
    EXPECT_EQ(FormatDuration(3599.0), "59m59s");
    EXPECT_EQ(FormatDuration(3600.0 * 30 + 59 * 60), "30h59m");
}

}  // namespace
