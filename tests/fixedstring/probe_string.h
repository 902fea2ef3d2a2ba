// A string over a buffer that starts as '#' in every byte, so that a test sees each
// byte an operation writes, including whether it wrote the terminator. One guard byte
// after the terminator slot shows a write past the buffer the class was given.
#pragma once

#include "vq_fixed_string.h"

#include <cstring>
#include <string>
#include <string_view>

class ProbeString : public VQFixedStringBase {
public:
    static constexpr unsigned int kMaxCapacity = 100;

    // The text is placed directly, 0 bytes included, without the operations under test.
    explicit ProbeString(unsigned int capacity, std::string_view text = {})
        : VQFixedStringBase(fill(buffer_), capacity)
    {
        text.copy(begin, text.size());
        end = begin + text.size();
        *end = 0;
    }

    using VQFixedStringBase::operator=;
    // As the class assigns, not a copy of the whole buffer.
    ProbeString& operator=(const ProbeString& other)
    {
        VQFixedStringBase::operator=(other);
        return *this;
    }

    // The capacity, the terminator slot and the guard byte.
    std::string bytes() const { return std::string(begin, max_length + 2); }
    std::string text() const { return std::string(begin, end); }

    // Overwrites the terminator, so that a test sees whether an operation writes it.
    ProbeString& unterminated()
    {
        *end = '!';
        return *this;
    }

private:
    static char* fill(char* buffer)
    {
        std::memset(buffer, '#', sizeof buffer_);
        return buffer;
    }

    char buffer_[kMaxCapacity + 2];
};

inline std::string text_of(VQFixedStringBase& s)
{
    return std::string(s.peek(), s.size());
}
