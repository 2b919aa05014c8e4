#include "DiskTree.h"

#include <filesystem>

#include "ArchiveBuilder.h"

namespace fs = std::filesystem;

DiskTree ReadDiskTree(const std::string& folder)
{
    DiskTree tree;
    const fs::path base(folder);
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(base).string();
        const auto status = it->symlink_status();
        if (fs::is_directory(status))
            tree.directories.insert(relative);
        else if (fs::is_regular_file(status))
            tree.files[relative] = ReadFileBytes(it->path().string());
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
