// Floating-point numbers as fixed-point text, the text of printf's "%.*f" cut to 31
// characters. std::to_chars gives that text without consulting the locale (the host
// process may have set one with a decimal comma) and without allocating.
#include "vq_fixed_string.h"

#include <charconv>
#include <limits>

namespace {

using Limits = std::numeric_limits<double>;

// Past this many decimals every double is exact, so more decimals only add zeros.
constexpr int kExactDecimals = Limits::digits - Limits::min_exponent;
// The longest text: sign, the integer digits of the largest double, point, decimals.
constexpr int kLongestText = 1 + (Limits::max_exponent10 + 1) + 1 + kExactDecimals;
constexpr int kKeptCharacters = 31;
constexpr int kPrintfDefaultPrecision = 6;

} // namespace

void VQFixedStringBase::append_double_with_precision(double x, int precision)
{
    if (precision < 0) {
        precision = kPrintfDefaultPrecision;
    }
    // The whole text is needed before cutting it: rounding at the last decimal can
    // carry into the characters that are kept.
    char text[kLongestText];
    const int decimals = precision < kExactDecimals ? precision : kExactDecimals;
    const std::to_chars_result r =
        std::to_chars(text, text + kLongestText, x, std::chars_format::fixed, decimals);
    const char* text_end = r.ptr;
    // Any decimals cut off above were zeros, and fall beyond the kept characters anyway.
    if (text_end - text > kKeptCharacters) {
        text_end = text + kKeptCharacters;
    }
    append(text, text_end);
}

VQFixedStringBase& VQFixedStringBase::operator<<(double x)
{
    append_double_with_precision(x, 10);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(float x)
{
    append_double_with_precision(x, 5);
    return *this;
}
