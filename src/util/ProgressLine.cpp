#include "util/ProgressLine.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

std::string FormatDuration(double seconds) {
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    char text[32];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%" PRId64 "s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%" PRId64 "m%02" PRId64 "s", whole / 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%" PRId64 "h%02" PRId64 "m", whole / 3600, whole / 60 % 60);
    }
    return text;
}

std::string FormatProgress(double shareDone, double elapsedSeconds) {
    const double share = std::clamp(shareDone, 0.0, 1.0);
    char percent[16];
    // Rounded down, so the line never shows 100.0% before the end.
    std::snprintf(percent, sizeof percent, "%.1f%%", std::floor(1000.0 * share) / 10.0);
    std::string line = "Counting: " + std::string(percent) + " done, " + FormatDuration(elapsedSeconds) + " elapsed";
    if (share > 0 && share < 1) line += ", about " + FormatDuration(elapsedSeconds * (1 - share) / share) + " left";
    return line;
}

ProgressLine::ProgressLine() : start_(Clock::now()), lastWrite_(start_) {}

ProgressLine::~ProgressLine() {
    if (!written_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void ProgressLine::Update(double shareDone) {
    const Clock::time_point now = Clock::now();
    if (now - lastWrite_ < kMinimumGap) return;
    lastWrite_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const std::string line = FormatProgress(shareDone, elapsed);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    written_ = true;
}
