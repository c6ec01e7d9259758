// The progress line shown on a terminal while counting: share of the work
// done, time elapsed and an estimate of the time left, rewritten in place on
// standard error at most a few times a second and erased at the end. Only
// the engines create one, and only when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// "Counting: 42.0% done, 1m05s elapsed, about 1m30s left" for a share of
// 0.42 of the work; the estimate assumes the rest goes at the pace so far,
// and is left out until some work is done.
std::string FormatProgress(double shareDone, double elapsedSeconds);

// "7s", "1m05s", "2h03m" (whole seconds, rounded down).
std::string FormatDuration(double seconds);

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();  // erases the line if one was written
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Rewrites the line; calls closer together than kMinimumGap do nothing.
    void Update(double shareDone);

    static constexpr std::chrono::milliseconds kMinimumGap{200};

private:
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start_;
    Clock::time_point lastWrite_;
    bool written_ = false;
};
