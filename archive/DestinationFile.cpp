#include "DestinationFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CreateExclusive(const std::string& name)
{
    // 0666 and the process's umask give the modes that fopen(..., "wb") gives.
    int fd;
    do
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string TemporaryName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return "." + name + ".vaultpry-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

DestinationFile::~DestinationFile()
{
    Discard();
}

bool DestinationFile::Create(const std::string& name)
{
    Discard();
    m_name = name;
    m_fd = CreateExclusive(name);
    if (m_fd >= 0)
        return true;
    if (errno != EEXIST)
        return false;
    // Something of that name is there already. A directory cannot be
    // replaced by a file; find that out before any byte is copied.
    struct stat existing;
    if (::lstat(name.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = TemporaryName(name);
        m_fd = CreateExclusive(m_temporary);
        if (m_fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    m_temporary.clear();
    return false;
}

bool DestinationFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool DestinationFile::Commit()
{
    const int fd = m_fd;
    m_fd = -1;
    // A failing close can be the first news of a write that did not reach
    // the disk (quota, network file systems).
    if (::close(fd) != 0 || (!m_temporary.empty() && std::rename(m_temporary.c_str(), m_name.c_str()) != 0)) {
        ::unlink(m_temporary.empty() ? m_name.c_str() : m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void DestinationFile::Discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temporary.empty() ? m_name.c_str() : m_temporary.c_str());
    m_temporary.clear();
}
