#pragma once
// The tree of a folder on disk that `vpry pack` turns into an archive: every
// regular file and sub-folder, each with its name as the archive will store
// it, items of a folder in byte order of their names. Scanning checks that
// the archive format can hold the tree (names, depth, kinds of file) and
// names the first item that it cannot hold. Only names, sizes and the
// files' identities are read.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct PackItem {
    std::string name;               // Windows-1252, as stored in the archive
    std::filesystem::path source;   // where it is on disk
    bool isFolder = false;
    std::uint64_t size = 0;         // files
    std::uint64_t device = 0;       // files, where the system tells: which file was scanned
    std::uint64_t inode = 0;
    std::vector<PackItem> items;    // folders, in archive order
};

// Scans `sourceDir` (a UTF-8 path; followed if it is a symbolic link) into
// `root`, whose name is the folder's own name. False with `error` set when the
// tree cannot be packed: a name that is empty, longer than 32 bytes in
// Windows-1252, holds a backslash or a colon, cannot be written in
// Windows-1252, or is one that Windows cannot hold (IsPortableName); folders
// nested deeper than 10 levels (the root being level 1); two names in one
// folder that differ only in case (ASCII and the code page's accented
// letters, as Windows compares them); a symbolic link or special file below
// the root; a folder that cannot be read.
// On Windows the items' `source` paths are absolute, in the \\?\ form that
// lifts the 260-character limit on paths.
bool ScanPackTree(const std::string& sourceDir, PackItem& root, std::string& error);

// The archive's form (Windows-1252) of the UTF-8 name `utf8Name` in `name`,
// or false with `error` naming `where` when the archive cannot hold it: the
// name rules of ScanPackTree (empty, not Windows-1252, over 32 bytes, a
// control character, a backslash or a colon, not IsPortableName).
bool CheckedArchiveName(const std::string& utf8Name, const std::filesystem::path& where, std::string& name,
                        std::string& error);

// `name` (Windows-1252) with its letters in lower case, as Windows compares
// names: the ASCII letters and the accented ones of the code page. Two names
// of one folder may not be equal in this form.
std::string FoldedCase(std::string name);

// A `source` path as messages show it (UTF-8, without the \\?\ form).
std::string ShownPath(const std::filesystem::path& source);

// Opens the scanned file `file` for reading, binary, without following a
// symbolic link, and only when it is still the regular file the scan saw
// (device, inode and size; on Windows no reparse point, and the size). A
// FIFO put there is not waited on. Null with `error` naming the path and
// the cause otherwise.
std::FILE* OpenScannedFile(const PackItem& file, std::string& error);
