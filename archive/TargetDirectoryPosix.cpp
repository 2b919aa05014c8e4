/*
 * Opens, creates and queries directories on POSIX through file descriptors. Open resolves a whole
 * path once; OpenSubDirectory, MakeSubDirectory and the mayOverwrite call then resolve a name
 * against a descriptor held by a Directory. Each successful open hands its descriptor to a new
 * Directory, whose destructor closes it, so the descriptor stays valid until the last shared_ptr
 * goes.
 */
#include "TargetDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "LastErrno.h"

TargetCalls TargetCalls::System()
{
    TargetCalls calls;
    calls.room = [](const Directory& directory) {
        FileSystemRoom room;
        struct statvfs info {};
        // On failure blockSize is still 0, which tells the caller that nothing is known.
        if (::fstatvfs(directory.Descriptor(), &info) != 0)
            return room;
        // f_bavail counts in units of f_frsize, so f_bsize is used only when no fragment size is
        // reported.
        room.blockSize = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
        room.freeBlocks = info.f_bavail;
        // A file system that keeps no count of its inodes reports none at all.
        room.inodesKnown = info.f_files != 0;
        room.freeInodes = info.f_favail;
        return room;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader.
    calls.mayOverwrite = [](const Directory& directory, const std::string& name) {
        // The open the program has always done for an existing file, without
        // truncating: whether it would succeed is the rule, whoever runs it.
        const int fd = ::openat(directory.Descriptor(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return LastErrno();
        ::close(fd);
        return 0;
    };
    return calls;
}

Directory::~Directory()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

std::shared_ptr<const Directory> Directory::Open(const std::string& path, int& error)
{
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return nullptr;
    }
    // No O_NOFOLLOW here: the starting path may itself be a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = LastErrno();
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(std::wstring(), fd));
}

int Directory::MakeSubDirectory(const std::string& name) const
{
    // The umask of the process narrows the mode 0777.
    return ::mkdirat(static_cast<int>(m_handle), name.c_str(), 0777) == 0 ? 0 : LastErrno();
}

std::shared_ptr<const Directory> Directory::OpenSubDirectory(const std::string& name, int& error) const
{
    error = 0;
    const int fd = ::openat(static_cast<int>(m_handle), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = LastErrno();
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(std::wstring(), fd));
}
