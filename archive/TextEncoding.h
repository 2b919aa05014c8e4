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

// An archive name as a path component (UTF-8, as every path in the core).
std::string ArchiveNameToNative(std::string_view archiveName);

// A path for a message. Paths are UTF-8 already: it is returned unchanged.
std::string NativeToUtf8(std::string_view nativePath);
