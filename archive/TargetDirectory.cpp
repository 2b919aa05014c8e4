#include "TargetDirectory.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "NativeFile.h"
#include "PortableName.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include "NoReplaceRename.h"
#include "TemporaryName.h"

#ifndef _WIN32

namespace {

int Fail(int fallback = EIO)
{
    return errno != 0 ? errno : fallback;
}

}  // namespace

TargetCalls TargetCalls::System()
{
    TargetCalls calls;
    calls.freeBytes = [](const Directory& directory) -> std::int64_t {
        struct statvfs info {};
        if (::fstatvfs(directory.Descriptor(), &info) != 0)
            return -1;
        const unsigned long long bytes =
            static_cast<unsigned long long>(info.f_bavail) * static_cast<unsigned long long>(info.f_frsize);
        return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(bytes);
    };
    calls.mayOverwrite = [](const Directory& directory, const std::string& name) {
        // The open the program has always done for an existing file, without
        // truncating: whether it would succeed is the rule, whoever runs it.
        const int fd = ::openat(directory.Descriptor(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Fail();
        ::close(fd);
        return 0;
    };
    return calls;
}

Directory::~Directory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<const Directory> Directory::Open(const std::string& path, int& error)
{
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Fail();
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(fd));
}

int Directory::MakeSubDirectory(const std::string& name) const
{
    return ::mkdirat(m_fd, name.c_str(), 0777) == 0 ? 0 : Fail();
}

std::shared_ptr<const Directory> Directory::OpenSubDirectory(const std::string& name, int& error) const
{
    error = 0;
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = Fail();
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(fd));
}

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
        ::fchmod(m_fd, there.st_mode & 0777);
        if (::fchown(m_fd, static_cast<uid_t>(-1), there.st_gid) != 0) {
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

    m_fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        // No unnamed files here (an older kernel, some network and FUSE file
        // systems): a hidden temporary beside the file takes their place.
        const int error = CreateUnderTemporaryName(name, m_temporary, [&](const std::string& temporary) {
            m_fd = ::openat(dirFd, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
            return m_fd < 0 ? Fail() : 0;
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
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? Fail() : EIO;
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
        error = LinkUnnamed(m_fd, dirFd, m_name.c_str());
        bool existing = false;
        if (error == EEXIST)
            error = MayReplace(existing);  // looked at already, unless the caller knew better
        if (error == 0 && existing) {
            // Replacing a file or link: named under a hidden name first, then
            // renamed over the old one in one step.
            error = CreateUnderTemporaryName(m_name, m_temporary, [&](const std::string& temporary) {
                return LinkUnnamed(m_fd, dirFd, temporary.c_str());
            });
        }
    }
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (error == 0 && !closed)
        error = Fail();
    if (error == 0 && !m_temporary.empty() && ::renameat(dirFd, m_temporary.c_str(), dirFd, m_name.c_str()) != 0)
        error = Fail();
    if (!m_temporary.empty() && error != 0)
        ::unlinkat(dirFd, m_temporary.c_str(), 0);
    m_temporary.clear();
    return error;
}

void NewFile::Discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlinkat(m_directory->Descriptor(), m_temporary.c_str(), 0);
    m_temporary.clear();
}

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
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

#else  // _WIN32

// Windows: a directory is its whole wide path below the target, made
// absolute once, in the \\?\ form that lifts the 260-character limit. That
// form is taken literally (a device name or a trailing dot is not special
// there), so a name is appended only when it is portable (IsPortableName):
// the plan refuses other names, and these calls refuse them again (EINVAL).
// Names are UTF-8, as every path in the core.

namespace {

// The \\?\ form of the full path of `utf8Path`, ending in a separator.
bool LongFullPath(const std::string& utf8Path, std::wstring& full)
{
    const std::wstring wide = Widen(utf8Path);
    const DWORD length = wide.empty() ? 0 : ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return false;
    std::wstring path(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, path.data(), nullptr);
    if (written == 0 || written >= length)
        return false;
    path.resize(written);
    if (path.rfind(LR"(\\?\)", 0) == 0)
        full = path;
    else if (path.rfind(LR"(\\)", 0) == 0)
        full = LR"(\\?\UNC\)" + path.substr(2);  // a share: \\server\share\...
    else
        full = LR"(\\?\)" + path;
    if (full.back() != L'\\')
        full += L'\\';
    return true;
}

// The whole path of `name` in `directory`; empty when `name` is no portable
// single path component.
std::wstring PathIn(const Directory& directory, const std::string& name)
{
    return IsPortableName(name) ? directory.Path() + Widen(name) : std::wstring();
}

bool IsPlainDirectory(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

TargetCalls TargetCalls::System()
{
    TargetCalls calls;
    calls.freeBytes = [](const Directory& directory) -> std::int64_t {
        ULARGE_INTEGER available{};
        if (!::GetDiskFreeSpaceExW(directory.Path().c_str(), &available, nullptr, nullptr))
            return -1;
        return available.QuadPart > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX
                                                                       : static_cast<std::int64_t>(available.QuadPart);
    };
    calls.mayOverwrite = [](const Directory& directory, const std::string& name) {
        const std::wstring path = PathIn(directory, name);
        if (path.empty())
            return EINVAL;
        HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return LastErrorAsErrno();
        ::CloseHandle(handle);
        return 0;
    };
    return calls;
}

Directory::~Directory() = default;

std::shared_ptr<const Directory> Directory::Open(const std::string& path, int& error)
{
    error = 0;
    std::wstring whole;
    if (!LongFullPath(path, whole)) {
        error = ENOENT;
        return nullptr;
    }
    const DWORD attributes = ::GetFileAttributesW(whole.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = attributes == INVALID_FILE_ATTRIBUTES ? LastErrorAsErrno() : ENOTDIR;
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(std::move(whole)));
}

int Directory::MakeSubDirectory(const std::string& name) const
{
    const std::wstring path = PathIn(*this, name);
    if (path.empty())
        return EINVAL;
    return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : LastErrorAsErrno();
}

std::shared_ptr<const Directory> Directory::OpenSubDirectory(const std::string& name, int& error) const
{
    error = 0;
    const std::wstring path = PathIn(*this, name);
    // A junction or a symbolic link is not followed: it could lead anywhere.
    if (path.empty() || !IsPlainDirectory(path)) {
        error = path.empty() ? EINVAL : ENOTDIR;
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(path + L'\\'));
}

NewFile::~NewFile()
{
    Discard();
}

int NewFile::Create(std::shared_ptr<const Directory> directory, const std::string& name, const TargetCalls& calls,
                    bool)
{
    Discard();
    const std::wstring finalPath = PathIn(*directory, name);
    if (finalPath.empty())
        return EINVAL;
    m_directory = std::move(directory);
    m_name = name;
    m_calls = &calls;
    const DWORD attributes = ::GetFileAttributesW(finalPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return EISDIR;
        if (const int refused = calls.mayOverwrite(*m_directory, name))
            return refused;
    }
    // The bytes go to a hidden temporary beside the final name, created
    // exclusively: a clash of names costs one more attempt, never a file.
    return CreateUnderTemporaryName(name, m_temporary, [this](const std::string& temporary) {
        HANDLE handle = ::CreateFileW((m_directory->Path() + Widen(temporary)).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return LastErrorAsErrno();
        m_handle = handle;
        return 0;
    });
}

int NewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD written = 0;
        if (!::WriteFile(static_cast<HANDLE>(m_handle), data, chunk, &written, nullptr))
            return LastErrorAsErrno();
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

int NewFile::Commit()
{
    const std::wstring temporary = m_directory->Path() + Widen(m_temporary);
    const std::wstring named = m_directory->Path() + Widen(m_name);
    const bool closed = ::CloseHandle(static_cast<HANDLE>(m_handle)) != 0;
    m_handle = nullptr;
    int error = closed ? 0 : LastErrorAsErrno();
    if (error == 0) {
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        // A free name is taken without replacing; a file or link of that
        // name (one that may be overwritten, as Create checked) is replaced
        // in one step, the link itself. A directory is never replaced.
        error = RenameNoReplace(temporary, named);
        if (error == EEXIST)
            error = ::MoveFileExW(temporary.c_str(), named.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : LastErrorAsErrno();
    }
    if (error != 0)
        ::DeleteFileW(temporary.c_str());
    m_temporary.clear();
    return error;
}

void NewFile::Discard()
{
    if (!m_handle)
        return;
    ::CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
    ::DeleteFileW((m_directory->Path() + Widen(m_temporary)).c_str());
    m_temporary.clear();
}

ArchiveReader::ArchiveReader(std::FILE* archive)
{
    const intptr_t handle = archive ? ::_get_osfhandle(::_fileno(archive)) : -1;
    m_handle = handle == -1 ? nullptr : reinterpret_cast<void*>(handle);
}

std::int64_t ArchiveReader::Size() const
{
    LARGE_INTEGER size{};
    if (!m_handle || !::GetFileSizeEx(static_cast<HANDLE>(m_handle), &size))
        return -1;
    return size.QuadPart;
}

bool ArchiveReader::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const
{
    // Each read names its offset, so several threads may read at once.
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD got = 0;
        if (!m_handle || !::ReadFile(static_cast<HANDLE>(m_handle), buffer, chunk, &got, &at) || got == 0)
            return false;
        buffer += got;
        size -= got;
        offset += got;
    }
    return true;
}

#endif
