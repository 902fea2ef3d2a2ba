// The digits of the hexadecimal dump, reached as a client compiled against the member's
// own static local does: by its mangled name alone, without the class's header.
#include <gtest/gtest.h>

#include <string>

#define STRINGIZE_(x) #x
#define STRINGIZE(x) STRINGIZE_(x)

// Built with hidden visibility, a reference to a library's symbol must be marked default.
#if defined(_WIN32)
#  define IMPORTED_DATA
#else
#  define IMPORTED_DATA __attribute__((visibility("default")))
#endif

extern IMPORTED_DATA const char imported_hexdigits[17] __asm__(
    STRINGIZE(__USER_LABEL_PREFIX__) "_ZZN17VQFixedStringBase17append_hex_binaryEPKhjE9hexdigits");

TEST(FixedStringExports, HexdigitsByTheirMangledName)
{
    const std::string expected("0123456789ABCDEF", 17);
    EXPECT_EQ(std::string(imported_hexdigits, sizeof imported_hexdigits), expected);
}
