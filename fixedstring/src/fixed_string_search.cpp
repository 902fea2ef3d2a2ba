// Comparison and search. The set searches and the comparisons read the text as a C
// string, so a 0 byte inside the text ends them; find reads every byte up to end.
#include "vq_fixed_string.h"

#include "ascii_case.h"

#include <cstring>

using vq_fixed_string_detail::ascii_to_lower;

namespace {

int ordinal_compare(const char* a, const char* b)
{
    const int r = std::strcmp(a, b);
    return (r > 0) - (r < 0);
}

// Folding to small letters orders capitals after '[' to '`', as _stricmp does.
int folded_difference(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (ascii_to_lower(*x) == ascii_to_lower(*y) && *x != 0) {
        ++x;
        ++y;
    }
    return ascii_to_lower(*x) - ascii_to_lower(*y);
}

} // namespace

int VQFixedStringBase::compare(const char* s) const
{
    if (s == nullptr) {
        return 1;
    }
    return ordinal_compare(c_str(), s);
}

int VQFixedStringBase::compare(const VQFixedStringBase& other) const
{
    return other.begin == nullptr ? 1 : compare(other.c_str());
}

int VQFixedStringBase::case_insensitive_compare(const char* s) const
{
    if (s == nullptr) {
        return 1;
    }
    return folded_difference(c_str(), s);
}

int VQFixedStringBase::case_insensitive_compare(const VQFixedStringBase& other) const
{
    return other.begin == nullptr ? 1 : case_insensitive_compare(other.c_str());
}

unsigned int VQFixedStringBase::find(char c) const
{
    for (const char* p = begin; p < end; ++p) {
        if (*p == c) {
            return static_cast<unsigned int>(p - begin);
        }
    }
    return npos;
}

// An empty needle is never found. Every start is tried; needles are short.
unsigned int VQFixedStringBase::find(const char* s) const
{
    const unsigned int n = static_cast<unsigned int>(std::strlen(s));
    const unsigned int len = size();
    if (n == 0 || n > len) {
        return npos;
    }
    for (unsigned int pos = 0; pos <= len - n; ++pos) {
        if (std::memcmp(begin + pos, s, n) == 0) {
            return pos;
        }
    }
    return npos;
}

unsigned int VQFixedStringBase::find_first_of(const char* set, unsigned int pos) const
{
    if (pos >= size()) {
        return npos;
    }
    const char* hit = std::strpbrk(begin + pos, set);
    return hit == nullptr ? npos : static_cast<unsigned int>(hit - begin);
}

unsigned int VQFixedStringBase::find_first_not_of(const char* set, unsigned int pos) const
{
    if (pos >= size()) {
        return npos;
    }
    const unsigned int r = pos + static_cast<unsigned int>(std::strspn(begin + pos, set));
    return r >= size() ? npos : r;
}

// pos is a lower bound: these scan forward from it and keep the last hit.
unsigned int VQFixedStringBase::find_last_of(const char* set, unsigned int pos) const
{
    unsigned int result = npos;
    for (unsigned int k = find_first_of(set, pos); k != npos; k = find_first_of(set, k + 1)) {
        result = k;
    }
    return result;
}

unsigned int VQFixedStringBase::find_last_not_of(const char* set, unsigned int pos) const
{
    unsigned int result = npos;
    for (unsigned int k = find_first_not_of(set, pos); k != npos; k = find_first_not_of(set, k + 1)) {
        result = k;
    }
    return result;
}
