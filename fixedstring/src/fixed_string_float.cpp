// Floating-point numbers as fixed-point text: printf's "%.*f", cut to 31 characters,
// with "." as the decimal point whatever locale the host process has set.
#include "vq_fixed_string.h"

#include "fixed_decimal.h"

namespace {

constexpr unsigned int kKeptCharacters = 31;

} // namespace

void VQFixedStringBase::append_double_with_precision(double x, int precision)
{
    char text[kKeptCharacters + 1];
    const unsigned int n = vq_fixed_string_detail::format_fixed(x, precision, text, kKeptCharacters);
    text[n] = 0;
    append(text);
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
