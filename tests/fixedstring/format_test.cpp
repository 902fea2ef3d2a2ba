// Formatting integers, floating-point numbers and hexadecimal dumps.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

// op runs on an empty string of the given capacity, so text is the whole result after any cut that
// the capacity forces.
struct FormatCase {
    const char* name;
    unsigned int capacity;
    std::function<void(VQFixedStringBase&)> op;
    std::string text;
};

// The last character of bytes() lies just behind the storage of capacity + 1 bytes, so a formatter
// that writes one byte too far changes the '#' there.
void expect_formats(const FormatCase& c)
{
    ProbeString s(c.capacity);
    c.op(s);
    EXPECT_EQ(s.text(), c.text) << c.name;
    EXPECT_EQ(s.bytes()[s.size()], '\0') << c.name;
    EXPECT_EQ(s.bytes().back(), '#') << c.name << ": guard byte";
}

// Every stream overload of an integer type, at the ends of its range.
template <typename T>
void expect_integer_range()
{
    using L = std::numeric_limits<T>;
    // The cast is needed because min() + 1 is an int for short, and the braced list must have a
    // single type. The minimum of a signed type has no positive counterpart in that type, so a
    // conversion that simply negated it would overflow. For unsigned types 0 and 1 occur twice.
    for (T v : {L::min(), static_cast<T>(L::min() + 1), T(0), T(1), L::max()}) {
        ProbeString s(70);
        s << v;
        EXPECT_EQ(s.text(), std::to_string(v));
    }
}

} // namespace

TEST(FixedStringIntegers, StreamOperatorsMatchStdToStringOverEachRange)
{
    expect_integer_range<short>();
    expect_integer_range<int>();
    expect_integer_range<long>();
    expect_integer_range<long long>();
    expect_integer_range<unsigned int>();
    expect_integer_range<unsigned long>();
    expect_integer_range<unsigned long long>();
}

TEST(FixedStringIntegers, BasesAndTruncation)
{
    const unsigned long long max = std::numeric_limits<unsigned long long>::max();
    // When room is short the high digits are dropped, not the low ones: 123456 in 4 places gives
    // "3456". A minus sign takes its place first, so -12345 in 3 places keeps two digits, "-45",
    // and in 1 place only the sign. Text already present counts against the room: "ab" leaves two
    // places for 123, hence "ab23".
    const FormatCase cases[] = {
        {"0 in base 2", 8, [](auto& s) { s.append_uint(0, 2); }, "0"},
        {"0 in base 36", 8, [](auto& s) { s.append_uint(0, 36); }, "0"},
        {"35 in base 36", 8, [](auto& s) { s.append_uint(35, 36); }, "Z"},
        {"255 in base 16", 8, [](auto& s) { s.append_uint(255, 16); }, "FF"},
        {"largest in base 10", 30, [max](auto& s) { s.append_uint(max, 10); }, "18446744073709551615"},
        {"largest in base 2", 70, [max](auto& s) { s.append_uint(max, 2); }, std::string(64, '1')},
        {"after text", 8, [](auto& s) { s << "x=" << 10u; }, "x=10"},
        {"keeps the least significant digits", 4, [](auto& s) { s << 123456u; }, "3456"},
        {"keeps the low digits after text", 4, [](auto& s) { s << "ab" << 123u; }, "ab23"},
        {"negative, room for 3", 3, [](auto& s) { s << -12345; }, "-45"},
        {"negative, room for 1", 1, [](auto& s) { s << -12345; }, "-"},
    };
    for (const FormatCase& c : cases) {
        expect_formats(c);
    }
}

// std::to_chars, upper-cased, is the reference for every base the class has digits for.
TEST(FixedStringIntegers, EveryBaseFromTwoToThirtySixMatchesToChars)
{
    // A fixed seed yields the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(36);
    for (int base = 2; base <= 36; ++base) {
        // base - 1 is the largest value with one digit and base the smallest with two, "10"; ~0ull
        // needs the most digits.
        for (unsigned long long v : {0ull, static_cast<unsigned long long>(base - 1),
                                     static_cast<unsigned long long>(base),
                                     static_cast<unsigned long long>(random()), ~0ull}) {
            // Base 2 needs 64 characters for ~0ull. to_chars writes no terminator, so the text is
            // taken as the range from expected to stop.
            char expected[65];
            const auto stop = std::to_chars(expected, expected + sizeof expected, v, base).ptr;
            // to_chars gives lower-case letters and the class upper-case ones. The parameter is
            // unsigned char because toupper is undefined for negative values other than EOF.
            std::transform(expected, stop, expected, [](unsigned char c) {
                return static_cast<char>(std::toupper(c));
            });
            ProbeString s(70);
            s.append_uint(v, base);
            EXPECT_EQ(s.text(), std::string(expected, stop)) << v << " in base " << base;
        }
    }
}

// Outside 2..36 there is no digit for a remainder (base 0 would divide by zero, base 1
// never end): nothing is appended and not even the terminator is written.
TEST(FixedStringIntegers, BaseOutsideTwoToThirtySixWritesNothing)
{
    using L = std::numeric_limits<int>;
    for (int base : {0, 1, 37, L::max(), -1, L::min()}) {
        // Zero is among the values because a conversion that treats it separately could write "0"
        // before it looks at the base.
        for (unsigned long long v : {0ull, 35ull, ~0ull}) {
            ProbeString s(8, "ab");
            s.unterminated();
            s.append_uint(v, base);
            EXPECT_EQ(s.bytes(), "ab!#######") << v << " in base " << base;
        }
    }
}

TEST(FixedStringFloatingPoint, FixedDecimalsCutTo31Characters)
{
    // "-1.5" takes 4 of the 31 characters and leaves 27 for zeros, although 40 decimals are asked
    // for.
    const std::string zeros27(27, '0');
    // The limit of 31 counts sign and point, and a capacity of 40 keeps the string itself from
    // causing the cut. Digits beyond the limit are dropped without rounding: 0.1 continues with
    // 57827 after the last digit shown, so rounding there would end in 313 instead of 312. For
    // 1e40 the first 31 of 41 integer digits remain.
    const FormatCase cases[] = {
        {"double operator, 10 decimals", 40, [](auto& s) { s << -2.0; }, "-2.0000000000"},
        {"float operator, 5 decimals", 40, [](auto& s) { s << 0.5f; }, "0.50000"},
        {"room for 4", 4, [](auto& s) { s << 3.25; }, "3.25"},
        {"negative precision means 6", 40, [](auto& s) { s.append_double_with_precision(0.25, -1); },
         "0.250000"},
        {"precision 0 has no point", 40, [](auto& s) { s.append_double_with_precision(2.0, 0); }, "2"},
        {"rounds", 40, [](auto& s) { s.append_double_with_precision(2.71828, 3); }, "2.718"},
        {"rounding carries into the integer part", 40,
         [](auto& s) { s.append_double_with_precision(9.99999, 2); }, "10.00"},
        {"negative rounded to zero keeps its sign", 40,
         [](auto& s) { s.append_double_with_precision(-0.0001, 2); }, "-0.00"},
        {"long precision", 40, [](auto& s) { s.append_double_with_precision(-1.5, 40); },
         "-1.5" + zeros27},
        // The exact binary value of 0.1 shows beyond the seventeenth digit.
        {"precision beyond every exact digit", 40,
         [](auto& s) { s.append_double_with_precision(0.1, 100000); },
         "0.10000000000000000555111512312"},
        {"largest precision", 40,
         [](auto& s) { s.append_double_with_precision(0.1, std::numeric_limits<int>::max()); },
         "0.10000000000000000555111512312"},
        {"integer part of 31 digits or more leaves no point", 40,
         [](auto& s) { s.append_double_with_precision(1e40, 3); },
         "1000000000000000030378602842700"},
    };
    for (const FormatCase& c : cases) {
        expect_formats(c);
    }
}

// printf in the C locale, which the tests run in, is the reference: glibc and MinGW's
// own printf both give the exact digits and round an exact half to even.
TEST(FixedStringFloatingPoint, MatchesPrintfOverManyValues)
{
    std::mt19937_64 random(2011);
    auto expect_as_printf = [](double x, int precision) {
        static char expected[2048];
        // A large value with precision 2000 can exceed the 2048 bytes. snprintf then cuts the
        // output, which does no harm since only the first 31 characters are compared.
        std::snprintf(expected, sizeof expected, "%.*f", precision, x);
        // Applies the class's limit to the reference. If the output is shorter, this byte lies
        // behind printf's own terminator and changes nothing.
        expected[31] = '\0';
        ProbeString s(40);
        s.append_double_with_precision(x, precision);
        // A failed ASSERT returns from the lambda only, so the loops go on with the remaining
        // values.
        ASSERT_EQ(s.text(), expected) << "%.*f with precision " << precision << " of " << x;
    };
    for (int i = 0; i < 5000; ++i) {
        // Any bit pattern: mostly integer parts far beyond 31 digits, or tiny fractions.
        const std::uint64_t bits = random();
        double any;
        // Copying the bytes reinterprets them as a double without breaking the aliasing rules.
        std::memcpy(&any, &bits, sizeof any);
        // About one pattern in two thousand has the exponent of an infinity or a NaN and is
        // skipped.
        if (std::isfinite(any)) {
            // Precisions run from -2 to 1097. That passes 1074, the number of decimals the
            // smallest double needs to be written exactly, and the negative ones check the default
            // of 6 that printf also uses.
            expect_as_printf(any, static_cast<int>(random() % 1100) - 2);
        }
        // Moderate magnitudes, where rounding decides the digits that are kept.
        const double moderate =
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 123);
        // The shift by 11 leaves 53 bits, which a double holds exactly, and the exponent of -123
        // to 16 keeps magnitudes below 2 to the power 69. The sign alternates with i.
        expect_as_printf(i % 2 == 0 ? moderate : -moderate, static_cast<int>(random() % 24) - 2);
        // Exact halves.
        const double half = static_cast<double>(random() % 100000) / 32;
        // Multiples of 1/32 have at most five decimals and are exact in binary, so true ties occur
        // at 0 to 4 decimals. 1/32 = 0.03125 at precision 4 lies midway between 0.0312 and 0.0313
        // and goes to the even digit, 0.0312.
        expect_as_printf(half, static_cast<int>(random() % 5));
    }
    // At precision 0 the ties 0.5, 1.5 and 2.5 give 0, 2 and 2, and 9.5 and 99.5 carry into a new
    // digit. The list also holds both zeros, the smallest subnormal and normal doubles, and the
    // largest double with either sign.
    for (double x : {0.0, -0.0, 0.5, 1.5, 2.5, 9.5, 99.5, 0.05, 1e22, 1e23, 5e-324,
                     2.2250738585072014e-308, 1.7976931348623157e308, -1.7976931348623157e308}) {
        // 1074 decimals write 5e-324 exactly; 1075 and 2000 go past the last nonzero digit of any
        // double.
        for (int precision : {-1, 0, 1, 2, 6, 17, 30, 400, 1074, 1075, 2000}) {
            expect_as_printf(x, precision);
        }
    }
}

TEST(FixedStringHexDump, LastByteFirstHighDigitFirst)
{
    // Static storage lets the lambdas in the table use these arrays without capturing them.
    static const unsigned char bytes[] = {0x12, 0x34};
    static const unsigned char ten = 0x0A;
    static const unsigned char mixed[] = {0xFF, 0x00, 0xC7};
    // The bytes 12 34 come out as "3412": the order of bytes is reversed, the two digits within
    // each byte are not. With room for 3 the cut falls after the high digit of 0x12, giving "341".
    const FormatCase cases[] = {
        {"two bytes", 8, [](auto& s) { s.append_hex_binary(bytes, 2); }, "3412"},
        {"room runs out inside a byte", 3, [](auto& s) { s.append_hex_binary(bytes, 2); }, "341"},
        {"leading zero digit", 8, [](auto& s) { s.append_hex_binary(&ten, 1); }, "0A"},
        {"every digit range", 8, [](auto& s) { s.append_hex_binary(mixed, 3); }, "C700FF"},
    };
    for (const FormatCase& c : cases) {
        expect_formats(c);
    }
}

TEST(FixedStringHexDump, NoBytesWritesNothing)
{
    ProbeString s(4, "ab");
    s.unterminated();
    // With a count of 0 the null pointer is not read. The '!' stays, unlike append with count 0,
    // which still writes the terminator.
    s.append_hex_binary(nullptr, 0);
    EXPECT_EQ(s.bytes(), std::string("ab!###"));
}
