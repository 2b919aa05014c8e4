#pragma once
// What lies under a folder on disk: every directory and every file with its
// bytes, by path relative to that folder ("A/B/C.TXT"). For comparing the
// result of an extraction or a pack round trip as a whole.
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

struct DiskTree {
    std::set<std::string> directories;
    std::map<std::string, std::string> files;

    bool operator==(const DiskTree& other) const { return directories == other.directories && files == other.files; }
};

// Symbolic links and special files are listed as files with the content "<special>".
DiskTree ReadDiskTree(const std::string& folder);

// The names of what lies directly in `folder`, hidden ones too.
std::set<std::string> FolderEntryNames(const std::filesystem::path& folder);

std::ostream& operator<<(std::ostream& out, const DiskTree& tree);
