#include "util/ProgressLine.h"

#include <cinttypes>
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

std::string FormatProgress(int64_t done, int64_t total, double elapsedSeconds) {
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * share);
    std::string line = "Counting: " + std::string(percent) + " of start nodes, " +
                       FormatDuration(elapsedSeconds) + " elapsed";
    if (done > 0 && done < total) {
        line += ", about " + FormatDuration(elapsedSeconds * static_cast<double>(total - done) /
                                            static_cast<double>(done)) + " left";
    }
    return line;
}

ProgressLine::ProgressLine(int64_t total) : total_(total), start_(Clock::now()), lastWrite_(start_) {}

ProgressLine::~ProgressLine() {
    if (!written_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void ProgressLine::Update(int64_t done) {
    const Clock::time_point now = Clock::now();
    if (now - lastWrite_ < kMinimumGap) return;
    lastWrite_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const std::string line = FormatProgress(done, total_, elapsed);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    written_ = true;
}
