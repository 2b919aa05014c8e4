/*
 * Opens a scanned file and checks the open descriptor, not the path, against what the scan
 * recorded, so that the file checked is the file read even if the path is replaced meanwhile.
 */
#include "PackTree.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Refusal(const PackItem& file, const std::string& what)
{
    return what + ": " + ShownPath(file.source);
}

}  // namespace

std::FILE* OpenScannedFile(const PackItem& file, std::string& error)
{
    // Not following a link, and not waiting for a writer to a FIFO.
    const int fd = ::open(file.source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, as building the message may change errno.
        const int cause = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last component is a link.
        error = cause == ELOOP
                    ? Refusal(file, "Symbolic link")
                    : "Could not read file " + ShownPath(file.source) + ": " + std::generic_category().message(cause);
        return nullptr;
    }
    struct stat status {};
    std::string refused;
    if (::fstat(fd, &status) != 0)
        refused = "Could not read file";
    else if (!S_ISREG(status.st_mode))
        refused = "Not a regular file or folder";
    else if (static_cast<std::uint64_t>(status.st_dev) != file.device ||
             static_cast<std::uint64_t>(status.st_ino) != file.inode ||
             static_cast<std::uint64_t>(status.st_size) != file.size)
        refused = "File changed while packing";
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here.
    std::FILE* stream = refused.empty() ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        ::close(fd);
        error = Refusal(file, refused.empty() ? "Could not read file" : refused);
    }
    return stream;
}
