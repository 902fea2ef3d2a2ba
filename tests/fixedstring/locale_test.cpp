// The host process may set a locale with a decimal comma and with letters above 0x80;
// neither may change the text the class produces or how it folds case.
#include "probe_string.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace {

class FixedStringUnderHostLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read at run time: GCC folds tolower of a constant as in the C locale.
        volatile int capital_e_acute = 0xC9;
        for (const char* name : {"de_DE.ISO-8859-1", "de_DE.iso88591", "fr_FR.ISO-8859-1",
                                 "German_Germany.1252", "French_France.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ','
                && std::tolower(capital_e_acute) == 0xE9) {
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma and Latin-1 letters is installed";
    }

    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

} // namespace

TEST_F(FixedStringUnderHostLocale, DecimalPointStaysAPoint)
{
    ProbeString s(40);
    s << 0.5 << ' ' << 1.25f << ' ';
    s.append_double_with_precision(-3.5, -1);
    EXPECT_EQ(s.text(), "0.5000000000 1.25000 -3.500000");
}

TEST_F(FixedStringUnderHostLocale, OnlyAsciiLettersHaveACase)
{
    ProbeString s(8, "\xC9\xE9");
    s.to_lower();
    EXPECT_EQ(s.text(), "\xC9\xE9");
    s.to_upper();
    EXPECT_EQ(s.text(), "\xC9\xE9");

    ProbeString capital(8, "\xC9");
    EXPECT_EQ(capital.case_insensitive_compare("\xE9"), -32);
}
