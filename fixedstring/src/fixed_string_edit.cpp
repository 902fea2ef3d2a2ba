// Editing in place: reversal, ASCII case conversion and erasure. None of these
// lengthens the text.
#include "vq_fixed_string.h"

#include "ascii_case.h"

#include <utility>

using vq_fixed_string_detail::ascii_to_lower;
using vq_fixed_string_detail::ascii_to_upper;

void VQFixedStringBase::reverse(char* first, char* last)
{
    while (first < last) {
        --last;
        std::swap(*first, *last);
        ++first;
    }
}

void VQFixedStringBase::reverse()
{
    reverse(begin, end);
}

void VQFixedStringBase::to_lower()
{
    for (char* p = begin; p < end; ++p) {
        *p = static_cast<char>(ascii_to_lower(static_cast<unsigned char>(*p)));
    }
}

void VQFixedStringBase::to_upper()
{
    for (char* p = begin; p < end; ++p) {
        *p = static_cast<char>(ascii_to_upper(static_cast<unsigned char>(*p)));
    }
}

void VQFixedStringBase::erase(unsigned int pos, unsigned int count)
{
    const unsigned int len = size();
    if (pos >= len || count == 0) {
        return;
    }
    const unsigned int k = count < len - pos ? count : len - pos;
    for (char* p = begin + pos; p + k < end; ++p) {
        *p = p[k];
    }
    end -= k;
    *end = 0;
}

// After each removal the byte that moved into its place is examined next.
void VQFixedStringBase::erase_all_of(const char* set)
{
    for (unsigned int k = 0; (k = find_first_of(set, k)) != npos;) {
        erase(k, 1);
    }
}

void VQFixedStringBase::erase_all_not_of(const char* set)
{
    for (unsigned int k = 0; (k = find_first_not_of(set, k)) != npos;) {
        erase(k, 1);
    }
}
