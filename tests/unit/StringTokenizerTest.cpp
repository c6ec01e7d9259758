// StringTokenizer: splitting tables, then the operations whose effect depends
// on what came before (rest of line, delimiter change, NUL, default state).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/StringTokenizer.h"

namespace {

using namespace std::string_literals;

struct SplitCase {
    std::string name;
    std::string line;
    std::optional<std::string> delimiters;  // none: the default set of one blank
    std::vector<std::string> tokens;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class Splitting : public testing::TestWithParam<SplitCase> {};

StringTokenizer Make(const SplitCase& c) {
    return c.delimiters ? StringTokenizer(c.line, *c.delimiters) : StringTokenizer(c.line);
}

// Tokens come one at a time, the line is finished right after the last one,
// a further GetNextToken gives false and leaves the token alone, and
// GetTotalToken gives the number of tokens before and after.
TEST_P(Splitting, GivesTheTokensThenStops) {
    const SplitCase& c = GetParam();
    StringTokenizer tokenizer = Make(c);
    const int32_t total = static_cast<int32_t>(c.tokens.size());
    EXPECT_EQ(tokenizer.GetTotalToken(), total);
    std::string token = "unchanged";
    for (const std::string& expected : c.tokens) {
        EXPECT_FALSE(tokenizer.IsTokenFinished());
        ASSERT_TRUE(tokenizer.GetNextToken(token));
        EXPECT_EQ(token, expected);
    }
    EXPECT_TRUE(tokenizer.IsTokenFinished());
    const std::string last = token;
    EXPECT_FALSE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, last);
    EXPECT_EQ(tokenizer.GetTotalToken(), total);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Splitting,
    testing::Values(SplitCase{"BlanksAroundAndBetween", "  a  bb c  ", std::nullopt, {"a", "bb", "c"}},
                    SplitCase{"OnlyDelimiters", "    ", std::nullopt, {}},
                    SplitCase{"EmptyLine", "", std::nullopt, {}},
                    SplitCase{"TabIsNoDefaultDelimiter", "a\tb c", std::nullopt, {"a\tb", "c"}},
                    SplitCase{"LineFeedIsNoDefaultDelimiter", "a\nb", std::nullopt, {"a\nb"}},
                    SplitCase{"CommaAndBlankNeverGiveAnEmptyToken", "a, b,,c", ", "s, {"a", "b", "c"}},
                    SplitCase{"LeadingDelimitersOfTheGivenSet", ",,a,", ","s, {"a"}},
                    SplitCase{"EmptyDelimiterSetGivesTheWholeLine", " x y,z ", ""s, {" x y,z "}},
                    SplitCase{"NulIsAnOrdinaryCharacter", "a\0b c"s, std::nullopt, {"a\0b"s, "c"}},
                    SplitCase{"NulAsADelimiter", "a\0b"s, "\0"s, {"a", "b"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(StringTokenizer, DefaultConstructedIsFinishedAndEmpty) {
    StringTokenizer tokenizer;
    EXPECT_TRUE(tokenizer.IsTokenFinished());
    std::string token = "kept";
    EXPECT_FALSE(tokenizer.GetNextToken(token));
    EXPECT_FALSE(tokenizer.GetRestToken(token));
    EXPECT_EQ(token, "kept");
    EXPECT_EQ(tokenizer.GetTotalToken(), 0);
    EXPECT_TRUE(tokenizer.IsDelim(' '));
}

TEST(StringTokenizer, RestTokenIsTheRemainderVerbatim) {
    StringTokenizer tokenizer("cmd   one, two  ");
    std::string token;
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "cmd");
    ASSERT_TRUE(tokenizer.GetRestToken(token));
    EXPECT_EQ(token, "one, two  ");
    EXPECT_TRUE(tokenizer.IsTokenFinished());
    EXPECT_FALSE(tokenizer.GetRestToken(token));
    EXPECT_EQ(token, "one, two  ");
}

// "a ,b": after "a" the position rests on the comma; once the comma is a
// delimiter the next token is empty, then comes "b".
TEST(StringTokenizer, SetDelimThatMakesTheNextCharacterADelimiter) {
    StringTokenizer tokenizer("a ,b");
    std::string token;
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "a");
    tokenizer.SetDelim(",");
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "");
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "b");
    EXPECT_TRUE(tokenizer.IsTokenFinished());
}

// The rest token stops before a NUL and leaves the position on it.
TEST(StringTokenizer, RestTokenStopsAtNul) {
    StringTokenizer tokenizer("ab c\0de"s);
    std::string token;
    ASSERT_TRUE(tokenizer.GetRestToken(token));
    EXPECT_EQ(token, "ab c");
    EXPECT_FALSE(tokenizer.IsTokenFinished());
    ASSERT_TRUE(tokenizer.GetRestToken(token));
    EXPECT_EQ(token, "");
    EXPECT_FALSE(tokenizer.IsTokenFinished());
    EXPECT_EQ(tokenizer.GetTotalToken(), 2);
}

TEST(StringTokenizer, SetLineStartsAgain) {
    StringTokenizer tokenizer("x", ";");
    std::string token;
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_TRUE(tokenizer.IsTokenFinished());
    tokenizer.SetLine(";;y;z");
    EXPECT_EQ(tokenizer.GetTotalToken(), 2);
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "y");
    ASSERT_TRUE(tokenizer.GetNextToken(token));
    EXPECT_EQ(token, "z");
    EXPECT_TRUE(tokenizer.IsTokenFinished());
}

TEST(StringTokenizer, IsDelimTestsTheGivenSetByteForByte) {
    const StringTokenizer tokenizer("", ",;");
    EXPECT_TRUE(tokenizer.IsDelim(','));
    EXPECT_TRUE(tokenizer.IsDelim(';'));
    EXPECT_FALSE(tokenizer.IsDelim(' '));
    EXPECT_FALSE(tokenizer.IsDelim('\0'));
    const StringTokenizer empty("abc", "");
    EXPECT_FALSE(empty.IsDelim(' '));
    EXPECT_FALSE(empty.IsDelim('\0'));
}

}  // namespace
