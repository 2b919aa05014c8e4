// Counts and sizes in the one form the programs share: grouped digits,
// bytes below one KB, a decimal below ten units, and a rounding that never
// writes 1,024 of a unit.
#include <gtest/gtest.h>

#include <string>

#include "SizeText.h"

namespace {

constexpr std::uint64_t kKB = 1024;
constexpr std::uint64_t kMB = kKB * kKB;
constexpr std::uint64_t kGB = kMB * kKB;

TEST(SizeText, NumbersAreGroupedByThousands)
{
    // The last number is 2^64 - 1, the largest the type holds.
    const std::pair<std::uint64_t, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1234, "1,234"}, {100000, "100,000"}, {1234567, "1,234,567"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(GroupedNumber(number), text) << number;
    // Only exactly 1 takes the singular; 0 is written with the plural.
    EXPECT_EQ(CountText(1, "file"), "1 file");
    EXPECT_EQ(CountText(0, "file"), "0 files");
    EXPECT_EQ(CountText(6250000, "file"), "6,250,000 files");
}

TEST(SizeText, EachRoundingKeepsToItsUnit)
{
    // One byte over 300 MB stays "300 MB" to the nearest but becomes "301 MB" upwards. 1288490188
    // is just under 1.2 GB (1288490188.8 bytes), so only rounding down gives 1.1.
    const struct {
        std::uint64_t bytes;
        const char* nearest;
        const char* up;
        const char* down;
    } cases[] = {
        // clang-format off
        {0,                  "0 bytes",     "0 bytes",     "0 bytes"},
        {1,                  "1 byte",      "1 byte",      "1 byte"},
        {1023,               "1,023 bytes", "1,023 bytes", "1,023 bytes"},
        {1024,               "1.0 KB",      "1.0 KB",      "1.0 KB"},
        {1536,               "1.5 KB",      "1.5 KB",      "1.5 KB"},
        {10 * kMB - 1,       "10 MB",       "10 MB",       "9.9 MB"},
        {56 * kMB,           "56 MB",       "56 MB",       "56 MB"},
        {300 * kMB + 1,      "300 MB",      "301 MB",      "300 MB"},
        {1288490188,         "1.2 GB",      "1.2 GB",      "1.1 GB"},
        {kMB - 1,            "1.0 MB",      "1.0 MB",      "1,023 KB"},
        {kGB - 1,            "1.0 GB",      "1.0 GB",      "1,023 MB"},
        {5 * kGB * kKB,      "5.0 TB",      "5.0 TB",      "5.0 TB"},
        {18446744073709551615ull, "16 EB",  "16 EB",       "15 EB"},
        // clang-format on
    };
    // Rounding can carry a value over a limit of the format. 10 MB less one byte rounds to ten
    // units and loses its decimal, while rounding down keeps "9.9 MB". 1 MB less one byte would
    // round to 1,024 KB and so moves on to "1.0 MB"; rounded down it stays "1,023 KB".
    for (const auto& c : cases) {
        // Without a second argument the size is rounded to the nearest.
        EXPECT_EQ(SizeText(c.bytes), c.nearest) << c.bytes;
        EXPECT_EQ(SizeText(c.bytes, SizeRounding::Up), c.up) << c.bytes;
        EXPECT_EQ(SizeText(c.bytes, SizeRounding::Down), c.down) << c.bytes;
    }
}

}  // namespace
