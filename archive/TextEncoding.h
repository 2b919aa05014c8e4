#pragma once
// Archive names are 8-bit Windows-1252 text. Everywhere else (paths on disk,
// the screen, the terminal) text is UTF-8, on every platform; NativeFile
// hands paths to the system. These conversions are the only place that knows
// the archive's encoding.
#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes that Windows-1252 leaves
// undefined map to the C1 controls of the same value, so the mapping is
// reversible for every byte string.
std::string Cp1252ToUtf8(std::string_view cp1252);

// The reverse of Cp1252ToUtf8. Returns false (and leaves `out` unspecified)
// for invalid UTF-8 or a character that Windows-1252 cannot hold.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// The byte `c` of Windows-1252 text in lower case, as Windows compares
// names: the ASCII letters and the accented capitals of the code page
// (À-Þ but ×, and Š Œ Ž Ÿ). Every other byte stays.
constexpr char Cp1252Lower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    if (byte == 0x8A || byte == 0x8C || byte == 0x8E)
        return static_cast<char>(byte + 0x10);
    if (byte == 0x9F)
        return static_cast<char>(0xFF);
    return c;
}
// `text` with every byte in lower case (Cp1252Lower).
std::string Cp1252Lower(std::string_view text);

// An archive name as a path component (UTF-8, as every path in the core).
std::string ArchiveNameToNative(std::string_view archiveName);

// A path for a message. Paths are UTF-8 already: it is returned unchanged.
std::string NativeToUtf8(std::string_view nativePath);
