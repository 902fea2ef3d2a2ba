// Construction, assignment, access and size.
#include "vq_fixed_string.h"

const unsigned int VQFixedStringBase::npos;

// The buffer is borrowed, not owned, and must hold max_length + 1 characters, because a full
// string puts its terminator at begin[max_length].
VQFixedStringBase::VQFixedStringBase(char* const buffer, unsigned int max_length)
    : begin(buffer), max_length(max_length), end(buffer)
{
    *buffer = 0;
}

VQFixedStringBase::~VQFixedStringBase() {}

VQFixedStringBase& VQFixedStringBase::operator=(const VQFixedStringBase& other)
{
    // Without this check, clear() would wipe the text before append could copy it.
    if (&other == this) {
        return *this;
    }
    clear();
    if (other.begin != nullptr) {
        append(other.c_str());
    }
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator=(const char* s)
{
    assign(s);
    return *this;
}

VQFixedStringBase& VQFixedStringBase::operator=(char c)
{
    clear();
    append(c, 1);
    return *this;
}

char VQFixedStringBase::operator[](unsigned int i) const
{
    // An index past the capacity lands on the terminator slot of a full string: with max_length 4,
    // index 9 reads begin[4].
    return begin[i < max_length ? i : max_length];
}

char& VQFixedStringBase::operator[](unsigned int i)
{
    return begin[i < max_length ? i : max_length];
}

unsigned int VQFixedStringBase::resize(unsigned int n)
{
    // Growing fills nothing in: "ab" resized to 4 has size() 4, yet c_str() still reads as "ab",
    // since the old terminator stays at begin[2].
    const unsigned int kept = n < max_length ? n : max_length;
    end = begin + kept;
    *end = 0;
    return kept;
}

unsigned int VQFixedStringBase::capacity()
{
    return max_length;
}

unsigned int VQFixedStringBase::max_size()
{
    return max_length;
}

char* VQFixedStringBase::peek()
{
    return begin;
}

// Writes the terminator again, even on a const string, since a caller may have overwritten it
// through peek() or operator[].
const char* VQFixedStringBase::c_str() const
{
    *end = 0;
    return begin;
}

void VQFixedStringBase::clear()
{
    end = begin;
    *begin = 0;
}

unsigned int VQFixedStringBase::size() const
{
    return static_cast<unsigned int>(end - begin);
}

unsigned int VQFixedStringBase::length() const
{
    return size();
}

bool VQFixedStringBase::empty() const
{
    return begin == end;
}

// Exported by the declaration in the header.
template class VQFixedString<4>;
