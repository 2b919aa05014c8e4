/*
 * Answers size queries and positional reads with fstat and pread on the borrowed descriptor, where
 * -1 stands for no stream and makes both calls fail.
 */
#include "ArchiveReader.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

ArchiveReader::ArchiveReader(std::FILE* archive) : m_fd(archive ? ::fileno(archive) : -1) {}

std::int64_t ArchiveReader::Size() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return -1;
    return static_cast<std::int64_t>(info.st_size);
}

bool ArchiveReader::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const
{
    if (m_fd < 0)
        return false;
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before all bytes arrived, which counts as failure just like an
        // error.
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}
