/*
 * Opens the archive once, checks through the descriptor what was opened, and then serves reads by
 * offset from it until the last owner lets go. Identity, size and data after opening come from
 * that descriptor and not from the path, so replacing the file under its name does not mix two
 * files. Only IdentityOf looks at the path again, so its answer can be compared with the identity
 * taken at opening.
 */
#include "ArchiveSource.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity IdentityFrom(const struct stat& info)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    // Whole seconds and nanoseconds become one count: 5 s and 20 ns give 5000000020.
    identity.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

ArchiveSource::Opened ArchiveSource::Open(const std::string& utf8Path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, ErrnoText(errno)};
    struct stat info {};
    std::string error;
    // The last step takes O_NONBLOCK off again, as it is needed only for the open itself. Any
    // failure leaves its reason in error, and the descriptor is closed below.
    if (::fstat(fd, &info) != 0)
        error = ErrnoText(errno);
    else if (S_ISDIR(info.st_mode))
        error = ErrnoText(EISDIR);
    else if (!S_ISREG(info.st_mode))
        error = "Not a regular file";
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = ErrnoText(errno);
    if (!error.empty()) {
        ::close(fd);
        return {nullptr, error};
    }
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<ArchiveSource> source(new ArchiveSource);
    source->m_handle = fd;
    source->m_identity = IdentityFrom(info);
    return {std::move(source), std::string()};
}

bool ArchiveSource::IdentityOf(const std::string& utf8Path, FileIdentity* identity)
{
    struct stat info {};
    if (::stat(utf8Path.c_str(), &info) != 0)
        return false;
    *identity = IdentityFrom(info);
    return true;
}

ArchiveSource::~ArchiveSource()
{
    ::close(static_cast<int>(m_handle));
}

std::int64_t ArchiveSource::Size() const
{
    struct stat info {};
    if (::fstat(static_cast<int>(m_handle), &info) != 0)
        return -1;
    return static_cast<std::int64_t>(info.st_size);
}

std::size_t ArchiveSource::ReadUpTo(char* buffer, std::size_t size, std::uint64_t offset) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(static_cast<int>(m_handle), buffer + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::int64_t ArchiveSource::CopyRangeTo(int outFd, std::uint64_t offset, std::size_t size) const
{
#ifdef __linux__
    // copy_file_range advances this local copy of the offset and leaves the source's position
    // alone; the null output offset makes it write at outFd's position and move that on.
    auto in = static_cast<loff_t>(offset);
    return ::copy_file_range(static_cast<int>(m_handle), &in, outFd, nullptr, size, 0);
#else
    (void)outFd, (void)offset, (void)size;
    errno = ENOSYS;
    return -1;
#endif
}
