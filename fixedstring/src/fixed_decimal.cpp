// The binary value of the double is expanded into decimal digits exactly, with integer
// arithmetic on a few hundred bits, and rounded once at the last decimal, half to even,
// as the C library's printf does. Neither the C library's formatter, which follows the
// process locale's decimal point, nor std::to_chars, which brings the C++ exception
// runtime (and with it a thread library) into a static MinGW link, is used.
#include "fixed_decimal.h"

#include <cstdint>
#include <cstring>

namespace vq_fixed_string_detail {
namespace {

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // of the integer mantissa: x = mantissa * 2^(e - 1075)
constexpr int kMinExponent = -1074;  // of the smallest subnormal
// Every double has at most this many decimals that are not 0.
constexpr int kMaxDecimals = -kMinExponent;
// The largest double has 309 integer digits; one more for a carry out of rounding.
constexpr int kMaxIntegerDigits = 310;
constexpr int kPrintfDefaultPrecision = 6;

// The integer part: 53 mantissa bits shifted left by at most 971, as 32-bit words.
constexpr int kIntegerWords = 33;
// The fraction: at most 1074 bits below the binary point and 4 above it, where one
// multiplication by 10 moves the next digit.
constexpr int kFractionWords = kMaxDecimals / 32 + 2;

// Appends the decimal digits of the integer in words[0..count) (least significant
// word first; destroyed), most significant first, with no leading zeros but a lone 0.
char* put_integer_digits(std::uint32_t* words, int count, char* out)
{
    char reversed[kMaxIntegerDigits];
    int n = 0;
    while (count > 0 && words[count - 1] == 0) {
        --count;
    }
    do {
        // One division by 10^9 yields the nine lowest digits.
        std::uint64_t remainder = 0;
        for (int i = count - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | words[i];
            words[i] = static_cast<std::uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        while (count > 0 && words[count - 1] == 0) {
            --count;
        }
        for (int digit = 0; digit < 9 && (count > 0 || remainder != 0 || n == 0); ++digit) {
            reversed[n++] = static_cast<char>('0' + remainder % 10);
            remainder /= 10;
        }
    } while (count > 0);
    while (n > 0) {
        *out++ = reversed[--n];
    }
    return out;
}

// A fraction f / 2^bits, 0 <= f < 2^bits, that yields its decimal digits one by one.
class BinaryFraction {
public:
    BinaryFraction(std::uint64_t numerator, int bits) : bits_(bits)
    {
        words_[0] = static_cast<std::uint32_t>(numerator);
        words_[1] = static_cast<std::uint32_t>(numerator >> 32);
    }

    int next_digit()
    {
        const int top = bits_ / 32;
        const int shift = bits_ % 32;
        std::uint32_t carry = 0;
        for (int i = 0; i <= top + 1; ++i) {
            const std::uint64_t v = std::uint64_t{words_[i]} * 10 + carry;
            words_[i] = static_cast<std::uint32_t>(v);
            carry = static_cast<std::uint32_t>(v >> 32);
        }
        // The digit is what now stands at or above the binary point.
        std::uint64_t above = (std::uint64_t{words_[top + 1]} << 32 | words_[top]) >> shift;
        words_[top] &= (std::uint32_t{1} << shift) - 1;
        words_[top + 1] = 0;
        return static_cast<int>(above);
    }

    bool is_zero() const
    {
        for (std::uint32_t w : words_) {
            if (w != 0) {
                return false;
            }
        }
        return true;
    }

private:
    std::uint32_t words_[kFractionWords] = {};
    int bits_;
};

// Adds one unit in the last place of the digits [first, last); returns false when the
// carry runs out of the first digit (all were 9, and are now 0).
bool round_up(char* first, char* last)
{
    while (last > first) {
        --last;
        if (*last != '9') {
            ++*last;
            return true;
        }
        *last = '0';
    }
    return false;
}

// The digits of mantissa * 2^exponent with `decimals` decimals, without the point,
// rounded to nearest on the exact value, an exact half to the even digit.
char* put_rounded_digits(std::uint64_t mantissa, int exponent, int decimals, char* out)
{
    std::uint32_t integer[kIntegerWords] = {};
    std::uint64_t fraction = 0;
    const int fraction_bits = exponent < 0 ? -exponent : 0;
    if (exponent >= 0) {
        const int word = exponent / 32;
        const int shift = exponent % 32;
        integer[word] = static_cast<std::uint32_t>(mantissa << shift);
        integer[word + 1] = static_cast<std::uint32_t>(mantissa >> (32 - shift));
        integer[word + 2] = shift == 0 ? 0 : static_cast<std::uint32_t>(mantissa >> (64 - shift));
    } else if (fraction_bits < 64) {
        const std::uint64_t whole = mantissa >> fraction_bits;
        integer[0] = static_cast<std::uint32_t>(whole);
        integer[1] = static_cast<std::uint32_t>(whole >> 32);
        fraction = mantissa & ((std::uint64_t{1} << fraction_bits) - 1);
    } else {
        fraction = mantissa;
    }

    char* const first = out;
    out = put_integer_digits(integer, kIntegerWords, out);
    BinaryFraction rest(fraction, fraction_bits);
    for (int i = 0; i < decimals; ++i) {
        *out++ = static_cast<char>('0' + rest.next_digit());
    }
    const int next = rest.next_digit();
    const bool above_half = next > 5 || (next == 5 && !rest.is_zero());
    const bool half = next == 5 && rest.is_zero();
    if ((above_half || (half && (out[-1] - '0') % 2 == 1)) && !round_up(first, out)) {
        std::memmove(first + 1, first, static_cast<std::size_t>(out - first));
        *first = '1';
        ++out;
    }
    return out;
}

} // namespace

unsigned int format_fixed(double x, int precision, char* out, unsigned int room)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>(bits >> kMantissaBits) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);

    // Sign, integer digits, point and decimals, before they are cut to the room.
    char text[1 + kMaxIntegerDigits + 1 + kMaxDecimals];
    char* end = text;
    if (negative) {
        *end++ = '-';
    }
    if (biased == 0x7FF) {
        std::memcpy(end, mantissa != 0 ? "nan" : "inf", 3);
        end += 3;
    } else {
        int exponent = kMinExponent;
        if (biased != 0) {
            mantissa |= std::uint64_t{1} << kMantissaBits;
            exponent = biased - kExponentBias;
        }
        if (precision < 0) {
            precision = kPrintfDefaultPrecision;
        }
        // Decimals past the exact ones are zeros that the room never reaches.
        const int decimals = precision < kMaxDecimals ? precision : kMaxDecimals;
        end = put_rounded_digits(mantissa, exponent, decimals, end);
        if (decimals > 0) {
            char* const point = end - decimals;
            std::memmove(point + 1, point, static_cast<std::size_t>(decimals));
            *point = '.';
            ++end;
        }
    }

    const unsigned int length = static_cast<unsigned int>(end - text);
    const unsigned int written = length < room ? length : room;
    std::memcpy(out, text, written);
    return written;
}

} // namespace vq_fixed_string_detail
