// Construction, assignment, indexed access and size.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace std::string_literals;

TEST(FixedStringConstruction, WritesOnlyTheFirstByte)
{
    // Capacity 4 means five bytes of storage, and the sixth character of bytes() lies behind them.
    // The '#' fill left at indexes 1 to 4 shows that the constructor does not clear the buffer.
    ProbeString s(4);
    EXPECT_EQ(s.bytes(), "\0#####"s);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.capacity(), 4u);
    EXPECT_EQ(s.max_size(), 4u);
}

TEST(FixedStringConstruction, NposIsTheLargestUnsignedInt)
{
    // Through its address, so that a library build is checked for the data symbol.
    const unsigned int* npos = &VQFixedStringBase::npos;
    EXPECT_EQ(*npos, 0xFFFFFFFFu);
}

TEST(FixedStringAssignment, CapacityZeroStaysEmpty)
{
    // Even capacity 0 has one byte of storage for the terminator. Assignments must leave it zero,
    // and an index as large as 1000 is clamped to it.
    ProbeString s(0);
    VQFixedStringBase& base = s;
    base = 'x';
    EXPECT_EQ(s.bytes(), "\0#"s);
    base = "abc";
    EXPECT_EQ(s.bytes(), "\0#"s);
    ProbeString source(4, "ab");
    base = source;
    EXPECT_EQ(s.bytes(), "\0#"s);
    EXPECT_EQ(s[0], '\0');
    EXPECT_EQ(s[1000], '\0');
}

TEST(FixedStringAssignment, CharacterZeroCountsAsText)
{
    // The assigned zero goes to index 0 and the terminator to index 1; 'c' and the old terminator
    // stay behind. Size follows the stored end and gives 1, while c_str() read as a C string looks
    // empty.
    ProbeString s(4, "abc");
    s = '\0';
    EXPECT_EQ(s.bytes(), "\0\0c\0##"s);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_FALSE(s.empty());
    EXPECT_STREQ(s.c_str(), "");
}

TEST(FixedStringAssignment, CStringKeepsItsLeadingPart)
{
    // The three assignments share one buffer, so each expected value shows the remains of the one
    // before. "ab" writes indexes 0 to 2 and leaves 'd' at index 3; the null pointer then writes
    // only index 0.
    ProbeString s(4, "xyz");
    s = "abcdef";
    EXPECT_EQ(s.bytes(), "abcd\0#"s);
    s = "ab";
    EXPECT_EQ(s.bytes(), "ab\0d\0#"s);
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.bytes(), "\0b\0d\0#"s);
}

TEST(FixedStringAssignment, FromAnotherStringStopsAtItsFirstZeroByte)
{
    ProbeString source(8, "ab\0cd"s);
    source.unterminated();
    ProbeString s(4, "wxyz");
    s = source;
    EXPECT_EQ(s.text(), "ab");
    // Only three bytes are written, so 'z' from the old text remains at index 3.
    EXPECT_EQ(s.bytes(), "ab\0z\0#"s);
    // The source is terminated before it is read, even though it is const here.
    EXPECT_EQ(source.bytes().substr(0, 7), "ab\0cd\0#"s);

    ProbeString longer(8, "abcdefgh");
    s = longer;
    EXPECT_EQ(s.bytes(), "abcd\0#"s);
}

TEST(FixedStringAssignment, ToItselfWritesNothing)
{
    ProbeString s(4, "ab");
    // The surviving '!' shows that assignment from the same object returns before the source is
    // terminated or the target cleared. Either step would have changed a byte.
    s.unterminated();
    VQFixedStringBase& alias = s;
    s = alias;
    EXPECT_EQ(s.bytes(), "ab!###"s);
}

TEST(FixedStringAssignment, FromItsOwnBuffer)
{
    ProbeString s(6, "abcd");
    s = s.peek();
    EXPECT_EQ(s.text(), "") << "the clear comes first and ends the source at once";

    ProbeString t(6, "abcd");
    // Starting at index 1 keeps the source clear of the zero written at index 0, and the text
    // moves down by one place.
    t = t.peek() + 1;
    EXPECT_EQ(t.text(), "bcd");
}

TEST(FixedStringAccess, IndexIsClampedToTheCapacityNotTheLength)
{
    VQFixedString<4> s;
    // Five bytes fill the whole storage of capacity + 1. resize(2) then sets the end at the zero,
    // leaving 'X' and 'Y' beyond the text where a clamp to the length could not reach them.
    std::memcpy(s.peek(), "ab\0XY", 5);
    s.resize(2);
    const VQFixedStringBase& view = s;
    EXPECT_EQ(view[1], 'b');
    EXPECT_EQ(view[2], '\0');
    EXPECT_EQ(view[3], 'X');
    EXPECT_EQ(view[4], 'Y');
    EXPECT_EQ(view[1000], 'Y');

    // The index is clamped to 4, the last byte of storage, which is the terminator's place when
    // the string is full.
    s[1000] = 'Z';
    EXPECT_EQ(view[4], 'Z');
    EXPECT_EQ(s.size(), 2u) << "writing through operator[] never moves end";
}

TEST(FixedStringSize, ResizeClampsAndTerminatesWithoutFilling)
{
    struct Case {
        unsigned int n;
        unsigned int result;
        std::string bytes;
    };
    // Growing exposes whatever the buffer held: n = 4 makes the old terminator and a '#' part of
    // the text and writes a zero at index 4. n = 7 is clamped to the same result. Shrinking to 1
    // overwrites 'b' and leaves the old terminator at index 2.
    const Case cases[] = {
        {7, 4, "ab\0#\0#"s},
        {4, 4, "ab\0#\0#"s},
        {3, 3, "ab\0\0##"s},
        {1, 1, "a\0\0###"s},
        {0, 0, "\0b\0###"s},
    };
    for (const Case& c : cases) {
        ProbeString s(4, "ab");
        EXPECT_EQ(s.resize(c.n), c.result) << "n = " << c.n;
        EXPECT_EQ(s.size(), c.result) << "n = " << c.n;
        EXPECT_EQ(s.bytes(), c.bytes) << "n = " << c.n;
    }
}

TEST(FixedStringAccess, CStrRestoresATerminatorOverwrittenThroughPeek)
{
    ProbeString s(4, "ab");
    s.peek()[s.size()] = 'x';
    EXPECT_EQ(s.bytes(), "abx###"s);
    // c_str() is called through a const reference and still writes to the buffer, so a const
    // string is not free of writes.
    const ProbeString& view = s;
    EXPECT_STREQ(view.c_str(), "ab");
    EXPECT_EQ(s.bytes(), "ab\0###"s);
}

TEST(FixedStringTemplate, AssignmentCopiesTheWholeStorage)
{
    VQFixedString<4> a;
    // 'X' and 'Y' lie past the end set by resize(2). They reach b only if assignment between equal
    // capacities copies the storage and not just the text.
    std::memcpy(a.peek(), "ab\0XY", 5);
    a.resize(2);
    VQFixedString<4> b;
    b = "wxyz";
    b = a;
    for (unsigned int i = 0; i <= 4; ++i) {
        EXPECT_EQ(b[i], a[i]) << "byte " << i;
    }
    EXPECT_EQ(text_of(b), "ab");
    EXPECT_NE(b.peek(), a.peek()) << "begin is never copied";

    // If b had taken over a's buffer pointer, this assignment would show up in b as well.
    a = "cd";
    EXPECT_EQ(text_of(b), "ab");
}

TEST(FixedStringTemplate, CopyConstructionTakesTheTextUpToItsFirstZeroByte)
{
    VQFixedString<4> a;
    std::memcpy(a.peek(), "ab\0cZ", 5);
    // resize(4) makes the zero at index 2 part of the text and writes a terminator at index 4. The
    // next line overwrites that terminator, so the copy has to restore it. The copy's size is 2
    // rather than 4, unlike template assignment, which keeps the bytes behind the zero.
    a.resize(4);
    a.peek()[4] = 'Z';

    const VQFixedString<4> copy(a);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_STREQ(copy.c_str(), "ab");
    EXPECT_EQ(a[4], '\0') << "the source is terminated before it is read";

    a = "xy";
    EXPECT_EQ(copy[0], 'a') << "the copy has storage of its own";
}
