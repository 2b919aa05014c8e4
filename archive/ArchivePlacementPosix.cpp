#include "ArchivePlacement.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "ArchiveWriter.h"
#include "NativeFile.h"
#include "NoReplaceRename.h"

namespace fs = std::filesystem;

namespace {

// Linux: a file without a name in the folder of `destination`, or null where
// the file system cannot make one. An interrupted or killed pack then
// leaves nothing behind, and a size limit needs no cleaning up either.
std::FILE* CreateUnnamed(const std::string& destination)
{
#ifdef __linux__
    const fs::path path = NativePath(destination);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return file;
#else
    (void)destination;
    return nullptr;
#endif
}

}  // namespace

bool NameUnnamed(std::FILE* file, const std::string& destination, const std::string& shown, std::string& error)
{
#ifdef __linux__
    const int failure = LinkUnnamed(::fileno(file), AT_FDCWD, destination.c_str());
    if (failure == 0)
        return true;
    error = failure == EEXIST ? "Archive exists already: " + shown
                              : "Could not write archive " + shown + ": " + std::strerror(failure);
#else
    (void)file, (void)destination, (void)shown, (void)error;
#endif
    return false;
}

PlacementCalls PlacementCalls::System()
{
    return On(RenameCalls::System());
}

PlacementCalls PlacementCalls::On(RenameCalls renameCalls)
{
    // The temporary lies beside the archive, so both names are in one folder.
    // A file system without hard links (FAT, exFAT, some network shares)
    // is worth the narrow window of a look before the rename: the archive is
    // new, and a pack that cannot finish there would leave the user nothing.
    return {CreateUnnamed,
            [calls = std::move(renameCalls)](const std::string& from, const std::string& to) {
                return RenameNoReplace(AT_FDCWD, from.c_str(), to.c_str(), calls, WithoutLinks::LookThenRename);
            },
            nullptr};
}
