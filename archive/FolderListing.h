#pragma once
// A folder on disk as `vpry pack` scans it: its items, the path the scan
// starts from, and paths as messages show them. One source file per
// platform: Windows lists through the Unicode API from the \\?\ form of the
// path (the run-time's folder functions stop at 260 characters); Linux
// through std::filesystem, paths as given.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One item of a folder, as the scan needs it.
struct FolderChild {
    enum class Kind { Folder, File, Link, Other };
    std::filesystem::path path;
    Kind kind = Kind::Other;
    std::uint64_t size = 0;  // files
    std::uint64_t device = 0;  // files, where the system tells: which file was listed
    std::uint64_t inode = 0;
};

// The path a scan of `path` starts from: on Windows its absolute \\?\ form.
std::filesystem::path ScanPath(const std::filesystem::path& path);
// The items of `folder` (a path from ScanPath, or below it), in any order,
// symbolic links and junctions as links, never followed; false with `error`
// set when the folder cannot be read.
bool ListFolder(const std::filesystem::path& folder, std::vector<FolderChild>& children, std::string& error);
