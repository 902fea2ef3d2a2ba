// Case of the 26 ASCII letters only. The C library's tolower and toupper follow the
// process locale, which the host may set to one in which bytes from 0x80 up have a
// case too.
#pragma once

namespace vq_fixed_string_detail {

inline unsigned char ascii_to_lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline unsigned char ascii_to_upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace vq_fixed_string_detail
