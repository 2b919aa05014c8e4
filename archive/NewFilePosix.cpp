#include "NewFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LastErrno.h"
#include "NoReplaceRename.h"
#include "TemporaryName.h"

NewFile::~NewFile()
{
    Discard();
}

// Whether the existing entry of the file's name may be replaced: 0 when
// there is none (`existing` false) or it is a file that could be opened for
// writing, or a symbolic link; EISDIR for a directory; else the refusal.
int NewFile::MayReplace(bool& existing) const
{
    struct stat there {};
    existing = ::fstatat(m_directory->Descriptor(), m_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existing)
        return 0;
    if (S_ISDIR(there.st_mode))
        return EISDIR;
    if (S_ISREG(there.st_mode)) {
        if (const int refused = m_calls->mayOverwrite(*m_directory, m_name))
            return refused;
        // The replacement looks like what it replaces to its owner and group.
        ::fchmod(static_cast<int>(m_handle), there.st_mode & 0777);
        if (::fchown(static_cast<int>(m_handle), static_cast<uid_t>(-1), there.st_gid) != 0) {
            // another group than one's own is not the caller's to give
        }
    }
    return 0;
}

int NewFile::Create(std::shared_ptr<const Directory> directory, const std::string& name, const TargetCalls& calls,
                    bool surelyNew)
{
    Discard();
    m_directory = std::move(directory);
    m_name = name;
    m_calls = &calls;
    const int dirFd = m_directory->Descriptor();

    m_handle = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_handle < 0) {
        // No unnamed files here (an older kernel, some network and FUSE file
        // systems): a hidden temporary beside the file takes their place.
        const int error = CreateUnderTemporaryName(name, m_temporary, [&](const std::string& temporary) {
            m_handle = ::openat(dirFd, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
            return m_handle < 0 ? LastErrno() : 0;
        });
        if (error != 0)
            return error;
    }
    // What is there decides before any byte is copied: a directory is never
    // replaced, and a file only when it could have been opened for writing.
    // (A named temporary is renamed over whatever is there: look always.)
    bool existing = false;
    if (const int refused = surelyNew && m_temporary.empty() ? 0 : MayReplace(existing)) {
        Discard();
        return refused;
    }
    return 0;
}

int NewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(m_handle), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? LastErrno() : EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int NewFile::Commit()
{
    const int dirFd = m_directory->Descriptor();
    int error = 0;
    if (m_temporary.empty()) {
        error = LinkUnnamed(static_cast<int>(m_handle), dirFd, m_name.c_str());
        bool existing = false;
        if (error == EEXIST)
            error = MayReplace(existing);  // looked at already, unless the caller knew better
        if (error == 0 && existing) {
            // Replacing a file or link: named under a hidden name first, then
            // renamed over the old one in one step.
            error = CreateUnderTemporaryName(m_name, m_temporary, [&](const std::string& temporary) {
                return LinkUnnamed(static_cast<int>(m_handle), dirFd, temporary.c_str());
            });
        }
    }
    const bool closed = ::close(static_cast<int>(m_handle)) == 0;
    m_handle = -1;
    if (error == 0 && !closed)
        error = LastErrno();
    if (error == 0 && !m_temporary.empty() && ::renameat(dirFd, m_temporary.c_str(), dirFd, m_name.c_str()) != 0)
        error = LastErrno();
    if (!m_temporary.empty() && error != 0)
        ::unlinkat(dirFd, m_temporary.c_str(), 0);
    m_temporary.clear();
    return error;
}

void NewFile::Discard()
{
    if (m_handle < 0)
        return;
    ::close(static_cast<int>(m_handle));
    m_handle = -1;
    if (!m_temporary.empty())
        ::unlinkat(m_directory->Descriptor(), m_temporary.c_str(), 0);
    m_temporary.clear();
}
