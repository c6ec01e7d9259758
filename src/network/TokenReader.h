// Reads a text as formatted stream extraction does: tokens are maximal runs of
// non-white-space characters, and an integer is an optional sign and decimal
// digits that stop at the first character that cannot continue the number
// (the rest of that token is read by the next extraction). A failed
// extraction (end of text, no digits, beyond 32 bits) fails the reader, and
// every later extraction fails too. The readers call it once per token, so
// the per-character loops are inline and test white space by table.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "util/Conversions.h"

class TokenReader {
public:
    explicit TokenReader(std::string_view text) : text_(text) {}

    // Next token into `token`; at the end the token is left unchanged.
    bool ReadToken(std::string& token);
    // Same, as a view into the text (valid while the text lives).
    bool ReadToken(std::string_view& token) {
        if (failed_) return false;
        SkipSpace();
        if (position_ == text_.size()) {
            failed_ = true;
            return false;
        }
        const size_t start = position_;
        while (position_ < text_.size() && !IsSpace(text_[position_])) ++position_;
        token = text_.substr(start, position_ - start);
        return true;
    }

    bool ReadInt32(int32_t& value) {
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
        constexpr int64_t kLimit = int64_t{1} << 32;  // beyond every 32-bit value either way
        while (i < text_.size() && static_cast<unsigned char>(text_[i] - '0') < 10) {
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

    bool Failed() const { return failed_; }
    size_t Remaining() const { return text_.size() - position_; }

private:
    static constexpr std::array<bool, 256> kSpace = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c) table[c] = IsStreamSpace(static_cast<char>(c));
        return table;
    }();
    static bool IsSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

    void SkipSpace() {
        while (position_ < text_.size() && IsSpace(text_[position_])) ++position_;
    }

    std::string_view text_;
    size_t position_ = 0;
    bool failed_ = false;
};
