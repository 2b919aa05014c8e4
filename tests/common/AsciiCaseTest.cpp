// Case folding of single-byte names: only A-Z and a-z fold, every other
// byte (Windows-1252 letters, UTF-8 bytes, the neighbours of the letters in
// ASCII) stays itself.
#include <gtest/gtest.h>

#include <string>

#include "AsciiCase.h"

namespace {

TEST(AsciiCase, OnlyAsciiLettersFold)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool upper = byte >= 'A' && byte <= 'Z';
        const bool lower = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(byte + 32) : c) << byte;
        EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    }
    EXPECT_EQ(AsciiLower("Maps\\ÉTÉ\xC9"), "maps\\ÉtÉ\xC9");
    EXPECT_EQ(AsciiUpper("straße.txt"), "STRAßE.TXT");
}

TEST(AsciiCase, EqualIgnoringAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"THEME.INI", "theme.ini", true},
        {"Sun.Exe", "sUN.eXE", true},
        {"", "", true},
        {"a", "ab", false},
        {"\xC9t\xE9", "\xE9T\xC9", false},   // Windows-1252 É and é: not ASCII
        {"stra\xDF\x65", "STRASSE", false},  // no ß to SS
        {"@[`{", "`{@[", false},             // one bit apart, but no letters
        {"\xC3\xA9", "\xC3\x89", false},     // UTF-8 é and É
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
