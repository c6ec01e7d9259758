// Conversions between numbers and texts, with the rules of formatted stream
// extraction: leading white space skipped, an optional sign, decimal digits,
// reading stops at the first character that cannot continue the number.
// None of them fails: text that is no number gives 0.
#pragma once

#include <cstdint>
#include <string>

std::string ToString(const char* text);
std::string ToString(int32_t value);
std::string ToString(double value);

// Signed 32-bit value of the leading integer of the text; out-of-range values
// give the nearest bound; no digit (including the empty text) gives 0.
int32_t ToInteger(std::string text);

// Leading decimal floating number of the text; beyond the range of double
// gives the largest finite double with the number's sign; no number gives 0.
double ToDouble(std::string text);

// True when every character is one of 0-9 (so the empty text gives true).
bool IsPositiveInteger(std::string text);

// The white space of formatted extraction in the "C" locale.
constexpr bool IsStreamSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
