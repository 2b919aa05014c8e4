/*
 * ListFolder works in two passes: it first gathers the paths of the folder's items, then asks the
 * system about each one to fill in kind, size and identity. Either pass can fail the whole call,
 * and children may then hold incomplete items.
 */
#include "FolderListing.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

#include "NativeFile.h"
#include "PackTree.h"

namespace fs = std::filesystem;

fs::path ScanPath(const fs::path& path)
{
    return path;
}

std::string ShownPath(const fs::path& path)
{
    return Utf8Path(path);
}

bool ListFolder(const fs::path& folder, std::vector<FolderChild>& children, std::string& error)
{
    std::error_code failure;
    // The error_code forms of the constructor and increment report failure without throwing;
    // testing it before each step ends the loop at the first error.
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        children.push_back({it->path()});
    if (failure) {
        error = "Could not read folder " + ShownPath(folder) + ": " + failure.message();
        return false;
    }
    for (FolderChild& child : children) {
        // The file's identity too, so that the pack opens the file it scanned.
        struct stat status {};
        // lstat describes a symbolic link itself, where stat would follow it and report its
        // target. An item that vanishes after the first pass fails here.
        if (::lstat(child.path.c_str(), &status) != 0) {
            error = "Could not read " + ShownPath(child.path) + ": " + std::generic_category().message(errno);
            return false;
        }
        child.kind = S_ISLNK(status.st_mode)   ? FolderChild::Kind::Link
                     : S_ISDIR(status.st_mode) ? FolderChild::Kind::Folder
                     : S_ISREG(status.st_mode) ? FolderChild::Kind::File
                                               : FolderChild::Kind::Other;
        child.size = static_cast<std::uint64_t>(status.st_size);
        child.device = static_cast<std::uint64_t>(status.st_dev);
        child.inode = static_cast<std::uint64_t>(status.st_ino);
    }
    return true;
}
