#include "FolderListing.h"

#include <system_error>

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
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        children.push_back({it->path()});
    if (failure) {
        error = "Could not read folder " + ShownPath(folder) + ": " + failure.message();
        return false;
    }
    for (FolderChild& child : children) {
        const fs::file_status status = fs::symlink_status(child.path, failure);
        if (!failure && fs::is_regular_file(status))
            child.size = fs::file_size(child.path, failure);
        if (failure) {
            error = "Could not read " + ShownPath(child.path) + ": " + failure.message();
            return false;
        }
        child.kind = fs::is_symlink(status)        ? FolderChild::Kind::Link
                     : fs::is_directory(status)    ? FolderChild::Kind::Folder
                     : fs::is_regular_file(status) ? FolderChild::Kind::File
                                                   : FolderChild::Kind::Other;
    }
    return true;
}
