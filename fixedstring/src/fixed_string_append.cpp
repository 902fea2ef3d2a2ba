// Appending text, integers and hexadecimal dumps at the end of the string. Every byte
// goes in only while there is room; the rest is dropped.
#include "vq_fixed_string.h"

#define VQ_STRINGIZE_(x) #x
#define VQ_STRINGIZE(x) VQ_STRINGIZE_(x)
// An assembler name as the platform spells a C++ symbol (i686 MinGW puts '_' first).
#define VQ_ASSEMBLER_NAME(mangled) VQ_STRINGIZE(__USER_LABEL_PREFIX__) mangled

// MinGW's export directive would repeat that '_', so there the module-definition file
// exports the digits; on ELF the visibility does.
#if defined(_WIN32)
#  define VQ_HEXDIGITS_API
#else
#  define VQ_HEXDIGITS_API VQ_FIXEDSTRING_API
#endif

namespace vq_fixed_string_detail {

// The digits of append_hex_binary. Clients link against them by the name of a static
// local of that member, which GCC would give no linkage, so a namespace-scope object
// takes that name and the member reads it.
extern VQ_HEXDIGITS_API const char hexdigits[17] __asm__(
    VQ_ASSEMBLER_NAME("_ZZN17VQFixedStringBase17append_hex_binaryEPKhjE9hexdigits"));
const char hexdigits[17] = "0123456789ABCDEF";

} // namespace vq_fixed_string_detail

namespace {

// Two's-complement negation gives the magnitude of the most negative value too.
void append_signed_decimal(VQFixedStringBase& s, long long v)
{
    unsigned long long magnitude = static_cast<unsigned long long>(v);
    if (v < 0) {
        s.append('-', 1);
        magnitude = 0 - magnitude;
    }
    s.append_uint(magnitude, 10);
}

} // namespace

void VQFixedStringBase::append(char c, unsigned int n)
{
    for (unsigned int stored = 0; stored < n && end < begin + max_length; ++stored) {
        *end++ = c;
    }
    *end = 0;
}

void VQFixedStringBase::append(const char* s)
{
    if (s == nullptr) {
        return;
    }
    while (*s != 0 && end < begin + max_length) {
        *end++ = *s++;
    }
    *end = 0;
}

void VQFixedStringBase::append(const char* first, const char* last)
{
    while (end < begin + max_length && first < last) {
        *end++ = *first++;
    }
    *end = 0;
}

void VQFixedStringBase::append(const char* s, unsigned int n)
{
    append(s, s + n);
}

void VQFixedStringBase::assign(const char* s, unsigned int n)
{
    clear();
    append(s, n);
}

void VQFixedStringBase::assign(const char* s)
{
    clear();
    append(s);
}

// Digits come least significant first and are reversed in place, so that a string
// that runs out of room keeps the low digits; no scratch buffer is needed.
void VQFixedStringBase::append_uint(unsigned long long value, int base)
{
    // Base 0 would divide by zero, base 1 never end, and a base above 36 run past 'Z'.
    if (base < 2 || base > 36) {
        return;
    }
    char* const first_digit = end;
    const unsigned long long divisor = static_cast<unsigned long long>(base);
    do {
        const unsigned int digit = static_cast<unsigned int>(value % divisor);
        append(static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10)), 1);
        value /= divisor;
    } while (value != 0);
    reverse(first_digit, end);
}

// Last byte first, so that the memory image of a little-endian integer reads as its
// usual hexadecimal value.
void VQFixedStringBase::append_hex_binary(const unsigned char* data, unsigned int len)
{
    for (unsigned int i = len; i-- > 0;) {
        append(vq_fixed_string_detail::hexdigits[data[i] >> 4], 1);
        append(vq_fixed_string_detail::hexdigits[data[i] & 0x0F], 1);
    }
}

VQFixedStringBase& VQFixedStringBase::operator<<(char c)
{
    append(c, 1);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(const char* const s)
{
    append(s);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(const VQFixedStringBase& other)
{
    if (other.begin != nullptr) {
        append(other.c_str());
    }
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(bool b)
{
    append(b ? "true" : "false");
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(short v)
{
    append_signed_decimal(*this, v);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(int v)
{
    append_signed_decimal(*this, v);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(long v)
{
    append_signed_decimal(*this, v);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(long long v)
{
    append_signed_decimal(*this, v);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(unsigned int v)
{
    append_uint(v, 10);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(unsigned long v)
{
    append_uint(v, 10);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator<<(unsigned long long v)
{
    append_uint(v, 10);
    return *this;
}
