// Search for characters, substrings and set members; ordinal and case-insensitive
// comparison.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

const unsigned int npos = VQFixedStringBase::npos;

} // namespace

// The length alone bounds both searches. A zero byte inside the text is an ordinary character to
// find(char), so "ab\0cd" has one at 2, while in "ab" none is found, the terminator slot being
// outside the text. An empty needle gives npos, where std::string would give 0.
TEST(FixedStringFind, CharacterAndSubstringOverEveryByteOfTheText)
{
    struct Case {
        std::string text;
        std::string needle;  // one character: find(char); otherwise find(const char*)
        bool as_char;
        unsigned int expected;
    };
    const Case cases[] = {
        {"abcb", "b", true, 1},
        {"", "a", true, npos},
        {"ab", "\0"s, true, npos},
        {"ab\0cd"s, "\0"s, true, 2},
        {"abcb", "cb", false, 2},
        {"abcb", "b", false, 1},
        {"ab", "", false, npos},
        {"ab", "abc", false, npos},
        {"ab", "ab", false, 0},
        {"", "a", false, npos},
        {"ab\0cd"s, "cd", false, 3},
        {"aab", "ab", false, 1},
    };
    for (const Case& c : cases) {
        ProbeString s(8, c.text);
        // Searching is bounded by the length, not by a terminator.
        s.unterminated();
        const unsigned int found = c.as_char ? s.find(c.needle[0]) : s.find(c.needle.c_str());
        EXPECT_EQ(found, c.expected) << "'" << c.needle << "' in '" << c.text << "'";
    }
}

// find_last_of takes pos as the start of a forward scan and returns the last match from there on:
// "a.b.c" from 2 gives 3, where std::string would search back from 2 and give 1. The two searches
// for members stop at a zero byte, so the 'd' in "ab\0cd" is not found. The two for non-members
// count it as outside the set, and find_last_not_of goes on behind it: "x\0\0y" with the set "y"
// gives 2, the second zero.
TEST(FixedStringFind, SetSearchesScanForwardFromPosUpToTheFirstZeroByte)
{
    enum Kind { FirstOf, LastOf, FirstNotOf, LastNotOf };
    struct Case {
        Kind kind;
        std::string text;
        const char* set;
        unsigned int pos;
        unsigned int expected;
    };
    const Case cases[] = {
        {FirstOf, "a.b.c", ".", 0, 1},
        {FirstOf, "a.b.c", ".", 2, 3},
        {FirstOf, "ab\0cd"s, "d", 0, npos},
        {FirstOf, "abc", "c", 3, npos},
        {FirstOf, "abc", "", 0, npos},
        {FirstOf, "abc", "xyzc", 1, 2},
        {LastOf, "a.b.c", ".", 0, 3},
        {LastOf, "a.b.c", ".", 2, 3},
        {LastOf, "a.b.c", ".", 4, npos},
        {LastOf, "abc", ".", 0, npos},
        {LastOf, "a.b\0."s, ".", 0, 1},
        {FirstNotOf, "  x", " ", 0, 2},
        {FirstNotOf, "   ", " ", 0, npos},
        {FirstNotOf, "abc", "", 1, 1},
        {FirstNotOf, "aa\0a"s, "a", 0, 2},
        {FirstNotOf, "abc", "cba", 0, npos},
        {LastNotOf, "ab  ", " ", 0, 1},
        {LastNotOf, "    ", " ", 0, npos},
        {LastNotOf, "a\0a"s, "a", 0, 1},
        {LastNotOf, "x\0\0y"s, "y", 0, 2},
        {LastNotOf, "xay", "a", 1, 2},
    };
    for (const Case& c : cases) {
        ProbeString s(8, c.text);
        unsigned int found = 0;
        switch (c.kind) {
        case FirstOf: found = s.find_first_of(c.set, c.pos); break;
        case LastOf: found = s.find_last_of(c.set, c.pos); break;
        case FirstNotOf: found = s.find_first_not_of(c.set, c.pos); break;
        case LastNotOf: found = s.find_last_not_of(c.set, c.pos); break;
        }
        // Kind is an unscoped enum, so it prints as a number, from 0 for FirstOf to 3 for
        // LastNotOf.
        EXPECT_EQ(found, c.expected)
            << "kind " << c.kind << ", set '" << c.set << "' from " << c.pos << " in '" << c.text << "'";
    }
}

// compare gives only a sign. case_insensitive_compare gives the difference of the first unequal
// bytes, read as unsigned with A to Z lowered: "A" against "_" is 97 - 95 = 2 although the ordinal
// sign is -1. 0xC9 and 0xE9 stay 32 apart, since only ASCII letters are folded. A string that ends
// first counts as 0 there, hence -'c'.
TEST(FixedStringCompare, OrdinalSignAndFoldedDifference)
{
    struct Case {
        std::string text;
        std::string other;
        int ordinal;
        int folded;
    };
    const Case cases[] = {
        {"", "", 0, 0},
        {"ab", "abc", -1, -'c'},
        {"abc", "ab", 1, 'c'},
        {"b", "\xE9", -1, 'b' - 0xE9},
        {"ab\0cd"s, "ab", 0, 0},
        {"abc", "ABD", 1, -1},
        {"a", "", 1, 97},
        {"A", "_", -1, 2},
        {"HeLLo", "hello", -1, 0},
        {"\xC9", "\xE9", -1, -32},
        {"[", "a", -1, '[' - 'a'},
    };
    for (const Case& c : cases) {
        ProbeString s(8, c.text);
        ProbeString other(8, c.other);
        EXPECT_EQ(s.compare(c.other.c_str()), c.ordinal) << "'" << c.text << "' to '" << c.other << "'";
        EXPECT_EQ(s.case_insensitive_compare(c.other.c_str()), c.folded)
            << "'" << c.text << "' to '" << c.other << "'";
        EXPECT_EQ(s.compare(other), c.ordinal) << "'" << c.text << "' to '" << c.other << "'";
        EXPECT_EQ(s.case_insensitive_compare(other), c.folded)
            << "'" << c.text << "' to '" << c.other << "'";
    }
}

TEST(FixedStringCompare, TerminatesBothStringsFirst)
{
    ProbeString s(4, "ab");
    ProbeString other(4, "ab");
    // Even when called through a const reference, the comparison writes the terminator into the
    // string.
    const ProbeString& view = s;
    s.unterminated();
    other.unterminated();
    EXPECT_EQ(view.compare(other), 0);
    EXPECT_EQ(s.bytes(), "ab\0###"s);
    EXPECT_EQ(other.bytes(), "ab\0###"s);

    // The first comparison put both zeros back, so they are overwritten again for the second.
    s.unterminated();
    other.unterminated();
    EXPECT_EQ(view.case_insensitive_compare(other), 0);
    EXPECT_EQ(s.bytes(), "ab\0###"s);
    EXPECT_EQ(other.bytes(), "ab\0###"s);

    s.unterminated();
    EXPECT_EQ(view.compare("ab"), 0);
    EXPECT_EQ(s.bytes(), "ab\0###"s);
}

// Null gives 1 from both comparisons, not a byte difference. The '!' still in place shows that the
// terminator was not written on this path.
TEST(FixedStringCompare, NullCStringOrdersFirstAndNothingIsWritten)
{
    ProbeString s(4, "ab");
    s.unterminated();
    EXPECT_EQ(s.compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.case_insensitive_compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.bytes(), "ab!###"s);
}
