/*
 * Formats counts and byte sizes as text. SizeText scales the bytes to a unit, rounds to tenths or
 * whole units, then corrects a figure that rounding pushed out of its range. GroupedNumber writes
 * its whole figures and the number in CountText.
 */
#include "SizeText.h"

#include <cmath>
#include <iterator>

std::string GroupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so positions still to come stay valid: 1234567 gets commas at 4, then
    // 1. Signed, because fewer than three digits start below 0.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string SizeText(std::uint64_t bytes, SizeRounding rounding)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    constexpr std::size_t kLast = std::size(units) - 1;
    if (bytes < 1024)
        return GroupedNumber(bytes) + (bytes == 1 ? " byte" : " bytes");
    std::size_t unit = 0;
    long double value = static_cast<long double>(bytes) / 1024;
    while (value >= 1024 && unit < kLast) {
        value /= 1024;
        ++unit;
    }
    // Rounded in tenths below ten units, in whole units above; a figure that
    // rounds over its unit's range moves on to the next unit.
    auto round = [rounding](long double x) {
        switch (rounding) {
        case SizeRounding::Up:
            return std::ceil(x);
        case SizeRounding::Down:
            return std::floor(x);
        case SizeRounding::Nearest:
            break;
        }
        return std::floor(x + 0.5L);
    };
    bool tenths = value < 10;
    long double shown = round(tenths ? value * 10 : value);
    if (tenths && shown >= 100) {
        shown = round(value);  // 9.96 is 10, in whole units
        tenths = false;
    }
    // 1,048,575 bytes is about 1023.999 KB, which rounds to 1024 and becomes 1.0 MB; EB has no
    // next unit.
    if (!tenths && shown >= 1024 && unit < kLast) {
        ++unit;
        shown = 10;  // 1.0 of the next unit
        tenths = true;
    }
    const auto whole = static_cast<std::uint64_t>(shown);
    // Here whole counts tenths: 12 is written "1.2".
    if (tenths)
        return std::to_string(whole / 10) + "." + std::to_string(whole % 10) + " " + units[unit];
    return GroupedNumber(whole) + " " + units[unit];
}

std::string CountText(std::uint64_t count, const char* noun)
{
    return GroupedNumber(count) + " " + noun + (count == 1 ? "" : "s");
}
