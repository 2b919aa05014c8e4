#pragma once
// Counts and sizes as every program of the tree writes them, in one form:
// "1,234" (a comma between groups of three digits, whatever the locale),
// "0 bytes", "1 byte" to "1,023 bytes", then units of 1,024 with one decimal below
// ten units ("1.2 GB") and whole units above ("300 MB"). A figure that
// rounds to 1,024 of a unit is written in the next one ("1.0 MB", never
// "1,024 KB"). Plain functions on plain text: no locale, no allocation
// beyond the returned string.
#include <cstdint>
#include <string>

// How a size between two shown figures is rounded: to the nearer one (what
// a progress line shows), or up or down, so that a need and a free space
// that differ never read alike.
enum class SizeRounding { Nearest, Up, Down };

std::string GroupedNumber(std::uint64_t number);
std::string SizeText(std::uint64_t bytes, SizeRounding rounding = SizeRounding::Nearest);
// "1 file", "1,234 files"; `noun` is the singular ("file", "folder").
std::string CountText(std::uint64_t count, const char* noun);
