// Splits one line of text into tokens: maximal runs of characters none of
// which is in the delimiter set. Hands out tokens one at a time, or the whole
// rest of the line, and counts the tokens of the line. A general utility; the
// counting run does not use it.
#pragma once

#include <cstdint>
#include <string>

class StringTokenizer {
public:
    StringTokenizer();
    explicit StringTokenizer(std::string line);
    StringTokenizer(std::string line, std::string delimiters);

    // Starts a new line and skips its leading delimiters.
    void SetLine(std::string line);
    // Changes the delimiter set; the position does not move.
    void SetDelim(std::string delimiters);

    bool IsDelim(char c) const;
    // Takes the next token and the delimiters after it; false at the end of the line.
    bool GetNextToken(std::string& token);
    // Takes the rest of the line verbatim, up to a NUL character; false at the end.
    bool GetRestToken(std::string& token);
    bool IsTokenFinished() const;
    // The number of tokens of the whole line, wherever the position stands.
    int32_t GetTotalToken() const;

private:
    void SkipDelimiters();

    std::string line;
    std::string delim;
    int32_t position = 0;
    int32_t lineLength = 0;
    int32_t delimCount = 0;
};
