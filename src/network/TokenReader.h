// Reads a text as formatted stream extraction does: tokens are maximal runs of
// non-white-space characters, and an integer is an optional sign and decimal
// digits that stop at the first character that cannot continue the number
// (the rest of that token is read by the next extraction). A failed
// extraction (end of text, no digits, beyond 32 bits) fails the reader, and
// every later extraction fails too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TokenReader {
public:
    explicit TokenReader(std::string_view text) : text_(text) {}

    // Next token into `token`; at the end the token is left unchanged.
    bool ReadToken(std::string& token);
    // Same, as a view into the text (valid while the text lives).
    bool ReadToken(std::string_view& token);
    bool ReadInt32(int32_t& value);

    bool Failed() const { return failed_; }
    size_t Remaining() const { return text_.size() - position_; }

private:
    void SkipSpace();

    std::string_view text_;
    size_t position_ = 0;
    bool failed_ = false;
};
