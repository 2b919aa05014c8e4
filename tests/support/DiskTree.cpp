/*
 * Takes a snapshot of a folder as names and bytes, so that tests can compare whole trees and print
 * them when they differ. Paths are kept relative to the folder, so trees from different places can
 * be equal, and sorted containers make the printed order independent of the disk's.
 */
#include "DiskTree.h"

#include <filesystem>

#include "ArchiveBuilder.h"
#include "NativeFile.h"

namespace fs = std::filesystem;

std::set<std::string> FolderEntryNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.insert(item.path().filename().u8string());
    return names;
}

DiskTree ReadDiskTree(const std::string& folder)
{
    DiskTree tree;
    const fs::path base = NativePath(folder);
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        // Forward slashes on every platform, as the tests write the paths.
        const std::string relative = it->path().lexically_relative(base).generic_u8string();
        // The status of the link itself: followed, a link to a directory would count as a
        // directory.
        const auto status = it->symlink_status();
        if (fs::is_directory(status))
            tree.directories.insert(relative);
        else if (fs::is_regular_file(status))
            tree.files[relative] = ReadFileBytes(Utf8Path(it->path()));
        else
            tree.files[relative] = "<special>";
    }
    return tree;
}

std::ostream& operator<<(std::ostream& out, const DiskTree& tree)
{
    for (const auto& directory : tree.directories)
        out << directory << "/\n";
    for (const auto& [path, bytes] : tree.files)
        out << path << " (" << bytes.size() << " bytes)\n";
    return out;
}
