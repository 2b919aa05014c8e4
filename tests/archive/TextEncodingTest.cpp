/*
 * Converts text between Windows-1252 and UTF-8 in both directions, and checks that UTF-8 which is
 * malformed or has no Windows-1252 counterpart is refused.
 */
#include <gtest/gtest.h>

#include "TextEncoding.h"

TEST(TextEncoding, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    // Zero is left out; the bytes Windows-1252 leaves unassigned, such as 81, are included and
    // must survive too.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    std::string out;
    EXPECT_TRUE(Utf8ToCp1252("\xE2\x80\x9Cq\xE2\x80\x9D", out));  // curly quotes
    EXPECT_EQ(out, "\x93q\x94");
    EXPECT_FALSE(Utf8ToCp1252("\xE4\xB8\xAD", out));      // a CJK character
    EXPECT_FALSE(Utf8ToCp1252("\xC3", out));              // cut short
    EXPECT_FALSE(Utf8ToCp1252("\xC0\xAF", out));          // overlong slash
    EXPECT_FALSE(Utf8ToCp1252("\xF0\x9F\x98\x80", out));  // emoji
}
