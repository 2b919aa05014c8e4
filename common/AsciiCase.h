#pragma once
// Case folding for names held as single bytes (Windows-1252 in archives,
// UTF-8 or whatever the file system gives on disk): only the ASCII letters
// A-Z and a-z change. Every other byte stays as it is, so a name never turns
// into another by rules of a locale or of Unicode ("ß" does not become "SS",
// "É" does not match "é"). Costs one pass over the bytes.
#include <string>
#include <string_view>

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// True when `a` and `b` have the same bytes once A-Z and a-z are folded.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
