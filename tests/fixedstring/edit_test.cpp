// Reversal, ASCII case conversion and erasure.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// As a count it asks for everything up to the end of the text. Adding it to a position wraps
// around, for example 2 + npos = 1, so a clamp has to compare the count with the length that
// remains.
const unsigned int npos = VQFixedStringBase::npos;

} // namespace

TEST(FixedStringErase, RangeClampedToTheText)
{
    struct Case {
        unsigned int pos;
        unsigned int count;
        std::string bytes;  // of "abcdef" in a string of capacity 7, terminator overwritten
    };
    // For {1, 2}, "def" moves down to index 1 and the terminator goes to index 4, while the old
    // 'f' at 5 and the '!' at 6 stay. The last three cases remove nothing and do not write the
    // terminator either.
    const Case cases[] = {
        {1, 2, "adef\0f!##"s},
        {2, npos, "ab\0def!##"s},
        {0, 6, "\0bcdef!##"s},
        {5, 9, "abcde\0!##"s},
        {6, 1, "abcdef!##"s},
        {npos, 1, "abcdef!##"s},
        {0, 0, "abcdef!##"s},
    };
    for (const Case& c : cases) {
        ProbeString s(7, "abcdef");
        s.unterminated();
        s.erase(c.pos, c.count);
        EXPECT_EQ(s.bytes(), c.bytes) << "pos " << c.pos << ", count " << c.count;
    }
}

TEST(FixedStringErase, EveryMemberOrNonMemberOfASet)
{
    struct Case {
        bool members;  // erase_all_of; otherwise erase_all_not_of
        std::string text;
        const char* set;
        std::string result;
    };
    // An empty set has no members, so erase_all_of keeps the whole text and erase_all_not_of
    // removes all of it.
    const Case cases[] = {
        {true, "a-b--c-", "-", "abc"},
        {true, "--", "-", ""},
        {true, "abc", "", "abc"},
        {true, "a\0a"s, "a", "\0a"s},
        {true, "ba-a", "ab", "-"},
        {false, "a1b2", "0123456789", "12"},
        {false, "a\0a"s, "a", "aa"},
        {false, "xyz", "", ""},
        {false, "abc", "cab", "abc"},
    };
    for (const Case& c : cases) {
        ProbeString s(8, c.text);
        if (c.members) {
            s.erase_all_of(c.set);
        } else {
            s.erase_all_not_of(c.set);
        }
        EXPECT_EQ(s.text(), c.result) << "set '" << c.set << "' in '" << c.text << "'";
        EXPECT_EQ(s.bytes()[s.size()], '\0');
    }
}

TEST(FixedStringReverse, TextAndRangeInPlace)
{
    // Only the characters before the end trade places, so an odd length leaves 'b' where it was
    // and the '!' is neither moved nor replaced.
    ProbeString s(4, "abc");
    s.unterminated();
    s.reverse();
    EXPECT_EQ(s.bytes(), "cba!##"s) << "end and the byte there stay";

    ProbeString empty(4);
    empty.reverse();
    EXPECT_EQ(empty.bytes(), "\0#####"s);

    // The range form works on any bytes of the caller's; the object is not touched.
    char bytes[] = "12345";
    // The end pointer is exclusive: indexes 1 to 4 are reversed and the literal's terminator at
    // index 5 stays in place.
    s.reverse(bytes + 1, bytes + 5);
    EXPECT_STREQ(bytes, "15432");
    // An empty range and a reversed one must both do nothing. A loop that stopped only when its
    // two pointers met would run past the array in the reversed case.
    s.reverse(bytes + 3, bytes + 3);
    s.reverse(bytes + 4, bytes + 2);
    EXPECT_STREQ(bytes, "15432");
    EXPECT_EQ(s.bytes(), "cba!##"s);
}

TEST(FixedStringCase, OnlyAsciiLettersChange)
{
    // The bytes around each letter range, a 0 byte and bytes from 0x80 up.
    const std::string text = "@AZ[`az{\0\xC9\xE9"s;
    // Upper and lower case differ by 0x20, so a range test that is off by one would show: '@'
    // would become '`' and '[' would become '{'.
    ProbeString lower(16, text);
    lower.unterminated();
    lower.to_lower();
    EXPECT_EQ(lower.text(), "@az[`az{\0\xC9\xE9"s);
    EXPECT_EQ(lower.bytes()[text.size()], '!') << "the byte at end is not written";

    ProbeString upper(16, text);
    upper.to_upper();
    EXPECT_EQ(upper.text(), "@AZ[`AZ{\0\xC9\xE9"s);
}
