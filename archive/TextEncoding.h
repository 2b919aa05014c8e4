#pragma once
// Archive names are 8-bit Windows-1252 text. On Linux they appear as UTF-8 on
// disk, on screen and on the terminal; on Windows they go to the file
// functions unchanged. These conversions are the only place that knows.
#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes that Windows-1252 leaves
// undefined map to the C1 controls of the same value, so the mapping is
// reversible for every byte string.
std::string Cp1252ToUtf8(std::string_view cp1252);

// The reverse of Cp1252ToUtf8. Returns false (and leaves `out` unspecified)
// for invalid UTF-8 or a character that Windows-1252 cannot hold.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// An archive name as the platform's file functions want it.
std::string ArchiveNameToNative(std::string_view archiveName);

// A path from the platform's file functions as UTF-8 text for a message.
std::string NativeToUtf8(std::string_view nativePath);
