#include "network/TokenReader.h"

#include <limits>

#include "util/Conversions.h"

void TokenReader::SkipSpace() {
    while (position_ < text_.size() && IsStreamSpace(text_[position_])) ++position_;
}

bool TokenReader::ReadToken(std::string_view& token) {
    if (failed_) return false;
    SkipSpace();
    if (position_ == text_.size()) {
        failed_ = true;
        return false;
    }
    const size_t start = position_;
    while (position_ < text_.size() && !IsStreamSpace(text_[position_])) ++position_;
    token = text_.substr(start, position_ - start);
    return true;
}

bool TokenReader::ReadToken(std::string& token) {
    std::string_view view;
    if (!ReadToken(view)) return false;
    token.assign(view);
    return true;
}

bool TokenReader::ReadInt32(int32_t& value) {
    if (failed_) return false;
    SkipSpace();
    size_t i = position_;
    bool negative = false;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) {
        negative = text_[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{1} << 32;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
        magnitude = magnitude * 10 + (text_[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;
        ++i;
    }
    position_ = i;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (i == digitsStart || signedValue > std::numeric_limits<int32_t>::max() ||
        signedValue < std::numeric_limits<int32_t>::min()) {
        failed_ = true;
        return false;
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}
