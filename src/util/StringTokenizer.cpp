#include "util/StringTokenizer.h"

#include <utility>

StringTokenizer::StringTokenizer() : delim(" "), delimCount(1) {}

StringTokenizer::StringTokenizer(std::string text) : delim(" "), delimCount(1) {
    SetLine(std::move(text));
}

StringTokenizer::StringTokenizer(std::string text, std::string delimiters)
    : delim(std::move(delimiters)) {
    delimCount = static_cast<int32_t>(delim.size());
    SetLine(std::move(text));
}

void StringTokenizer::SetLine(std::string text) {
    line = std::move(text);
    position = 0;
    lineLength = static_cast<int32_t>(line.size());
    SkipDelimiters();
}

void StringTokenizer::SetDelim(std::string delimiters) {
    delim = std::move(delimiters);
    delimCount = static_cast<int32_t>(delim.size());
}

bool StringTokenizer::IsDelim(char c) const {
    for (int32_t i = 0; i < delimCount; ++i) {
        if (delim[i] == c) return true;
    }
    return false;
}

void StringTokenizer::SkipDelimiters() {
    while (position < lineLength && IsDelim(line[position])) ++position;
}

bool StringTokenizer::GetNextToken(std::string& token) {
    if (position >= lineLength) return false;
    token.clear();
    while (position < lineLength && !IsDelim(line[position])) token.push_back(line[position++]);
    SkipDelimiters();
    return true;
}

bool StringTokenizer::GetRestToken(std::string& token) {
    if (position >= lineLength) return false;
    token.clear();
    while (position < lineLength && line[position] != '\0') token.push_back(line[position++]);
    return true;
}

bool StringTokenizer::IsTokenFinished() const { return position >= lineLength; }

int32_t StringTokenizer::GetTotalToken() const {
    int32_t count = 0;
    bool inToken = false;
    for (int32_t i = 0; i < lineLength; ++i) {
        if (IsDelim(line[i])) {
            inToken = false;
        } else {
            if (!inToken) ++count;
            inToken = true;
        }
    }
    return count;
}
