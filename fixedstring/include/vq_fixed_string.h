// Fixed-capacity string over a buffer its owner supplies.
//
// Never allocates, throws or reports errors: text that does not fit is dropped, an index
// beyond the capacity is clamped to it, and a search that finds nothing yields npos.
// The byte at `end` is kept 0 so that the text can be read as a C string; const
// members that read the text that way (c_str, the comparisons) write that byte, since
// the buffer belongs to the owner, not to the object.
#pragma once

// The 2011 libraries export the class; their hosts import it. Built into a program
// directly, the class needs no decoration.
#if defined(_WIN32)
#  if defined(VQ_FIXEDSTRING_BUILD_DLL)
#    define VQ_FIXEDSTRING_API __declspec(dllexport)
#  elif defined(VQ_FIXEDSTRING_USE_DLL)
#    define VQ_FIXEDSTRING_API __declspec(dllimport)
#  else
#    define VQ_FIXEDSTRING_API
#  endif
#elif defined(VQ_FIXEDSTRING_BUILD_DLL) || defined(VQ_FIXEDSTRING_USE_DLL)
// A consumer built with hidden visibility must see the members as default too, or it
// cannot link against the shared library's definitions.
#  define VQ_FIXEDSTRING_API __attribute__((visibility("default")))
#else
#  define VQ_FIXEDSTRING_API
#endif

class VQ_FIXEDSTRING_API VQFixedStringBase {
public:
    static const unsigned int npos = 0xFFFFFFFFu;

    // buffer must hold max_length characters plus the terminator; it is not checked.
    VQFixedStringBase(char* const buffer, unsigned int max_length);
    // Two objects over one buffer would disagree about its length.
    VQFixedStringBase(const VQFixedStringBase&) = delete;

    // Size, access and assignment.
    VQFixedStringBase& operator=(const VQFixedStringBase& other);
    VQFixedStringBase& operator=(const char* s);
    VQFixedStringBase& operator=(char c);
    char operator[](unsigned int i) const;
    char& operator[](unsigned int i);
    unsigned int resize(unsigned int n);
    unsigned int capacity();
    unsigned int max_size();
    char* peek();
    const char* c_str() const;
    void clear();
    unsigned int size() const;
    unsigned int length() const;
    bool empty() const;

    // Appending and formatting.
    void append(char c, unsigned int n);
    void append(const char* s);
    void append(const char* first, const char* last);
    void append(const char* s, unsigned int n);
    void assign(const char* s, unsigned int n);
    void assign(const char* s);
    void append_double_with_precision(double x, int precision);
    // A base outside 2..36 appends nothing and writes nothing.
    void append_uint(unsigned long long value, int base);
    // Its digits are exported as the data symbol append_hex_binary(...)::hexdigits.
    void append_hex_binary(const unsigned char* data, unsigned int len);
    VQFixedStringBase& operator<<(char c);
    VQFixedStringBase& operator<<(const char* const s);
    VQFixedStringBase& operator<<(const VQFixedStringBase& other);
    VQFixedStringBase& operator<<(bool b);
    VQFixedStringBase& operator<<(short v);
    VQFixedStringBase& operator<<(int v);
    VQFixedStringBase& operator<<(long v);
    VQFixedStringBase& operator<<(long long v);
    VQFixedStringBase& operator<<(unsigned int v);
    VQFixedStringBase& operator<<(unsigned long v);
    VQFixedStringBase& operator<<(unsigned long long v);
    VQFixedStringBase& operator<<(double x);
    VQFixedStringBase& operator<<(float x);

    // Search, comparison and editing.
    void reverse(char* first, char* last);
    void reverse();
    void to_lower();
    void to_upper();
    int compare(const char* s) const;
    int compare(const VQFixedStringBase& other) const;
    int case_insensitive_compare(const char* s) const;
    int case_insensitive_compare(const VQFixedStringBase& other) const;
    unsigned int find(char c) const;
    unsigned int find(const char* s) const;
    unsigned int find_first_of(const char* set, unsigned int pos) const;
    unsigned int find_last_of(const char* set, unsigned int pos) const;
    unsigned int find_first_not_of(const char* set, unsigned int pos) const;
    unsigned int find_last_not_of(const char* set, unsigned int pos) const;
    void erase(unsigned int pos, unsigned int count);
    void erase_all_of(const char* set);
    void erase_all_not_of(const char* set);

protected:
    // Strings live in derived objects that own or borrow the buffer.
    ~VQFixedStringBase();

    char* const begin;
    const unsigned int max_length;
    char* end;
};

// A string that carries its own storage for N characters and the terminator.
template <unsigned int N>
class VQFixedString : public VQFixedStringBase {
public:
    VQFixedString();
    // Takes the other's text only; begin must keep pointing into this object.
    VQFixedString(const VQFixedString& other);
    ~VQFixedString();

    using VQFixedStringBase::operator=;
    VQFixedString& operator=(const VQFixedString& other);

private:
    char storage[N + 1];
};

// Defined out of the class, so not inline: MinGW exports the members of the instance
// below only then.
template <unsigned int N>
VQFixedString<N>::VQFixedString() : VQFixedStringBase(storage, N)
{
}

template <unsigned int N>
VQFixedString<N>::VQFixedString(const VQFixedString& other) : VQFixedStringBase(storage, N)
{
    append(other.c_str());
}

template <unsigned int N>
VQFixedString<N>::~VQFixedString()
{
}

// The text as the base assigns it, then the whole storage, bytes beyond the text
// included, so that both objects read alike through peek and operator[].
template <unsigned int N>
VQFixedString<N>& VQFixedString<N>::operator=(const VQFixedString& other)
{
    VQFixedStringBase::operator=(other);
    for (unsigned int i = 0; i <= N; ++i) {
        storage[i] = other.storage[i];
    }
    return *this;
}

// The library instantiates and exports this one; everyone else uses that instance.
extern template class VQ_FIXEDSTRING_API VQFixedString<4>;
