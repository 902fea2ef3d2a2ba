// Appending characters, C strings, byte ranges and other strings; assign.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace std::string_literals;

namespace {

// Each case runs op on a fresh string and compares the raw bytes as well as the size. With
// capacity 5, bytes holds seven characters: six of storage and one '#' behind it that has to
// survive. A '!' still present in the expected bytes means that the operation returned without
// writing even the terminator.
struct AppendCase {
    const char* name;
    std::function<void(VQFixedStringBase&)> op;
    std::string bytes;  // of a string of capacity 5 that held "ab", terminator overwritten
    unsigned int size;
};

// Typed as const char* so that append, assign and operator<< resolve to their C string forms; a
// bare nullptr or 0 would leave the choice of overload to conversions.
const char* const kNull = nullptr;

} // namespace

TEST(FixedStringAppend, StoresWhileThereIsRoomAndTerminates)
{
    // Literals with the s suffix keep their full length, where a conversion from const char* would
    // stop at the first zero byte. For 'x' nine times, 5 - 2 = 3 copies fit and the terminator
    // goes to index 5, giving "abxxx\0#". A null C string leaves the '!' alone, while count 0 of a
    // null pointer still writes the terminator at index 2.
    const AppendCase cases[] = {
        {"no copies of a character", [](auto& s) { s.append('x', 0); }, "ab\0####"s, 2},
        {"two copies", [](auto& s) { s.append('x', 2); }, "abxx\0##"s, 4},
        {"more copies than room", [](auto& s) { s.append('x', 9); }, "abxxx\0#"s, 5},
        {"the character 0", [](auto& s) { s.append('\0', 1); }, "ab\0\0###"s, 3},
        {"null C string", [](auto& s) { s.append(kNull); }, "ab!####"s, 2},
        {"empty C string", [](auto& s) { s.append(""); }, "ab\0####"s, 2},
        {"C string longer than room", [](auto& s) { s.append("cdefg"); }, "abcde\0#"s, 5},
        {"range with a 0 byte", [](auto& s) { s.append("c\0d", 3); }, "abc\0d\0#"s, 5},
        {"range longer than room", [](auto& s) { s.append("cdefg", 5); }, "abcde\0#"s, 5},
        {"count 0 of a null pointer", [](auto& s) { s.append(kNull, 0u); }, "ab\0####"s, 2},
        {"empty and reversed pointer ranges",
         [](auto& s) {
             // The second call passes its end before its start. It has to count as empty: the
             // difference of -2 taken as an unsigned length would be huge.
             const char* text = "cd";
             s.append(text, text);
             s.append(text + 2, text);
         },
         "ab\0####"s, 2},
        {"assign a range", [](auto& s) { s.assign("c\0d", 3); }, "c\0d\0###"s, 3},
        {"assign a C string", [](auto& s) { s.assign("xyz"); }, "xyz\0###"s, 3},
        {"assign a null C string", [](auto& s) { s.assign(kNull); }, "\0b!####"s, 0},
        {"assign count 0 of a null pointer", [](auto& s) { s.assign(kNull, 0u); }, "\0b!####"s, 0},
        {"stream a character", [](auto& s) { s << 'c'; }, "abc\0###"s, 3},
        {"stream the character 0", [](auto& s) { s << '\0'; }, "ab\0\0###"s, 3},
        {"stream a null C string", [](auto& s) { s << kNull; }, "ab!####"s, 2},
        {"stream true", [](auto& s) { s << true; }, "abtru\0#"s, 5},
        {"stream false", [](auto& s) { s << false; }, "abfal\0#"s, 5},
        {"stream a chain", [](auto& s) { s << 'c' << "d" << 'e' << 'f'; }, "abcde\0#"s, 5},
    };
    for (const AppendCase& c : cases) {
        ProbeString s(5, "ab");
        // Without this step a rewritten terminator would look the same as an untouched one.
        s.unterminated();
        c.op(s);
        EXPECT_EQ(s.bytes(), c.bytes) << c.name;
        EXPECT_EQ(s.size(), c.size) << c.name;
    }
}

TEST(FixedStringAppend, FullStringOnlyTerminates)
{
    const unsigned char byte = 0xAB;
    const std::function<void(VQFixedStringBase&)> ops[] = {
        [](auto& s) { s.append('x', 3); },
        [](auto& s) { s.append("x"); },
        [](auto& s) { s.append("xy", 2u); },
        [](auto& s) { s << 'x'; },
        [](auto& s) { s << "x"; },
        [](auto& s) { s << true; },
        [](auto& s) { s << -7; },
        [](auto& s) { s << 7u; },
        [](auto& s) { s << 2.5; },
        [](auto& s) { s << 2.5f; },
        [](auto& s) { s.append_uint(42, 16); },
        [&byte](auto& s) { s.append_hex_binary(&byte, 1); },
        [](auto& s) {
            ProbeString other(4, "xy");
            s << other;
        },
    };
    // The initial text is cut to the capacity, "" or "ab", so both strings start full and no
    // operation has room for a single character.
    for (unsigned int capacity : {0u, 2u}) {
        for (const auto& op : ops) {
            ProbeString s(capacity, std::string("ab").substr(0, capacity));
            // Taken before the terminator is overwritten, so equality afterwards demands that op
            // put the zero back and change no other byte.
            const std::string before = s.bytes();
            s.unterminated();
            op(s);
            EXPECT_EQ(s.bytes(), before) << "capacity " << capacity;
        }
    }
}

TEST(FixedStringAppend, AnotherStringUpToItsFirstZeroByte)
{
    // The zero at index 2 ends what is read, although other's size is 5; the '!' at index 5 is
    // what the read replaces by a terminator.
    ProbeString other(8, "ab\0cd"s);
    other.unterminated();
    ProbeString s(8, "x");
    s << other;
    EXPECT_EQ(s.text(), "xab");
    EXPECT_EQ(other.bytes().substr(0, 7), "ab\0cd\0#"s) << "other's terminator is written";
}

// The source is read while the text grows, so the text repeats until the string is full.
TEST(FixedStringAppend, SourceInsideItsOwnBuffer)
{
    // The first 'a' lands at index 2, on the terminator that would have ended the source, so
    // reading goes on through the copied characters until all 7 places are used.
    ProbeString s(7, "ab");
    s << s;
    EXPECT_EQ(s.text(), "abababa");

    ProbeString t(7, "abc");
    // Reading starts at index 1 and writing at index 3, so "bc" repeats: "abc" + "bc" + "bc" fills
    // the capacity of 7.
    t.append(t.peek() + 1);
    EXPECT_EQ(t.text(), "abcbcbc");

    ProbeString u(7, "abc");
    // The clear puts a zero at index 0, which is also the first byte of the source, so nothing is
    // left to copy.
    u.assign(u.peek());
    EXPECT_EQ(u.text(), "");

    ProbeString v(7, "abc");
    // The clear at index 0 lies before the source here. Each byte is written one place behind the
    // one read, so the old terminator at index 3 is still intact when it is reached.
    v.assign(v.peek() + 1);
    EXPECT_EQ(v.text(), "bc");
}
