#pragma once
// Paths are UTF-8 text everywhere in the core, on every platform. This is
// the one place that hands them to the system: unchanged bytes on Linux, the
// wide (UTF-16) path of the Unicode API on Windows, where a narrow path would
// be read in the ANSI code page (by fopen) or as Latin-1 (by GCC's
// std::filesystem) and every name outside ASCII would go wrong.
#include <cstdio>
#include <filesystem>
#include <string>

#include "WideText.h"  // Widen, Narrow, LastErrorAsErrno on Windows

// A std::filesystem path for the UTF-8 path `utf8`, and back. Every path that
// the core gives to or takes from std::filesystem passes through these.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

// Opens the existing file `utf8Path` for reading, binary; null on failure.
std::FILE* OpenForReading(const std::string& utf8Path);

// True when the system holds `name` as written: any name on Linux; on
// Windows, where a device name would reach the device and "a." or "a " the
// file "a", only a portable one (IsPortableName).
bool SystemHoldsName(const std::string& name);

// True for a character that separates a path's components: / everywhere,
// and \ on Windows.
bool IsPathSeparator(char c);

// Creates the file `utf8Path` for writing, binary, only when nothing of that
// name exists (not even a dangling symbolic link, which is not followed); null
// with errno set on failure, EEXIST when the name is taken. The new file gets
// the modes that any new file gets.
std::FILE* CreateNewFile(const std::string& utf8Path);

// The descriptor of the open stream `file`.
int DescriptorOf(std::FILE* file);
