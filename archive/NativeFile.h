#pragma once
// Paths are UTF-8 text everywhere in the core, on every platform. This is
// the one place that hands them to the system: unchanged bytes on Linux, the
// wide (UTF-16) path of the Unicode API on Windows, where a narrow path would
// be read in the ANSI code page (by fopen) or as Latin-1 (by GCC's
// std::filesystem) and every name outside ASCII would go wrong.
#include <cstdio>
#include <filesystem>
#include <string>

// A std::filesystem path for the UTF-8 path `utf8`, and back. Every path that
// the core gives to or takes from std::filesystem passes through these.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

// Opens the existing file `utf8Path` for reading, binary; null on failure.
std::FILE* OpenForReading(const std::string& utf8Path);

// Creates the file `utf8Path` for writing, binary, only when nothing of that
// name exists (not even a dangling symbolic link, which is not followed); null
// with errno set on failure, EEXIST when the name is taken. The new file gets
// the modes that any new file gets.
std::FILE* CreateNewFile(const std::string& utf8Path);

// Gives the file `from` the second name `to` (a hard link), which never
// replaces: EEXIST when `to` exists. 0 or an errno value; file systems
// without hard links (FAT, exFAT, some network shares) refuse with another.
int LinkFile(const std::string& from, const std::string& to);

// Moves the file `from` to the name `to`. On Windows it never replaces: it
// fails with EEXIST when `to` exists. Elsewhere it replaces what is at `to`
// (rename(2)). 0 or an errno value.
int RenameFile(const std::string& from, const std::string& to);

#ifdef _WIN32
// The UTF-16 form of `utf8`, for the wide API.
std::wstring Widen(const std::string& utf8);
// The UTF-8 form of `wide`.
std::string Narrow(const std::wstring& wide);
// The errno value nearest to the thread's last Windows error (EIO for
// those without one).
int LastErrorAsErrno();
#endif
