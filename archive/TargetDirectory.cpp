#include "TargetDirectory.h"

#include <atomic>
#include <cerrno>
#include <random>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

// A hidden name beside `name` that no other process picks: a random number
// drawn once per process and a counter. Creation is exclusive, so a clash
// costs one more attempt, never a file.
std::string TemporaryName(const std::string& name)
{
    static const unsigned long long process = [] {
        std::random_device random;
        return (static_cast<unsigned long long>(random()) << 32) ^ random();
    }();
    static std::atomic<unsigned> counter{0};
    return "." + name + ".vaultpry-" + std::to_string(process) + "-" + std::to_string(counter++);
}

}  // namespace

#ifndef _WIN32

namespace {

int Fail(int fallback = EIO)
{
    return errno != 0 ? errno : fallback;
}

// Gives the unnamed file `fd` the name `name` in `dirFd`, never replacing:
// with linkat's own AT_EMPTY_PATH where the kernel lets an unprivileged
// process use it for a file it opened (Linux 6.10 on), else through /proc.
// Which one works is found out once per process.
int LinkUnnamed(int fd, int dirFd, const std::string& name)
{
    enum { kUnknown, kEmptyPath, kProc };
    static std::atomic<int> way{kUnknown};
    if (way.load(std::memory_order_relaxed) != kProc) {
        if (::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) {
            way.store(kEmptyPath, std::memory_order_relaxed);
            return 0;
        }
        const int error = errno;
        // Refused for want of privilege: EPERM, or ENOENT from older kernels.
        if (way.load(std::memory_order_relaxed) == kEmptyPath || (error != EPERM && error != ENOENT))
            return error;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        way.store(kProc, std::memory_order_relaxed);
        return 0;
    }
    return Fail();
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
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temporary = TemporaryName(name);
            m_fd = ::openat(dirFd, m_temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            const int error = Fail();
            m_temporary.clear();
            return error;
        }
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
        error = LinkUnnamed(m_fd, dirFd, m_name);
        bool existing = false;
        if (error == EEXIST)
            error = MayReplace(existing);  // looked at already, unless the caller knew better
        if (error == 0 && existing) {
            // Replacing a file or link: named under a hidden name first, then
            // renamed over the old one in one step.
            error = EEXIST;
            for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
                m_temporary = TemporaryName(m_name);
                error = LinkUnnamed(m_fd, dirFd, m_temporary);
            }
            if (error != 0)
                m_temporary.clear();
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

// Windows: whole wide paths below the target, which was made absolute once
// (\\?\ lifts the length limit). Names are in the ANSI code page, as the
// rest of the program hands them to the file functions.

namespace {

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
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
        const std::wstring path = directory.Path() + Wide(name);
        HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return ErrnoOf(::GetLastError());
        ::CloseHandle(handle);
        return 0;
    };
    return calls;
}

Directory::~Directory() = default;

std::shared_ptr<const Directory> Directory::Open(const std::string& path, int& error)
{
    error = 0;
    const std::wstring wide = Wide(path);
    wchar_t full[32768];
    const DWORD length = wide.empty() ? 0 : ::GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
    if (length == 0 || length >= 32768) {
        error = ENOENT;
        return nullptr;
    }
    std::wstring whole(full, length);
    if (whole.rfind(L"\\\\", 0) != 0)
        whole = L"\\\\?\\" + whole;
    if (whole.back() != L'\\')
        whole += L'\\';
    const DWORD attributes = ::GetFileAttributesW(whole.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = attributes == INVALID_FILE_ATTRIBUTES ? ErrnoOf(::GetLastError()) : ENOTDIR;
        return nullptr;
    }
    return std::shared_ptr<const Directory>(new Directory(std::move(whole)));
}

int Directory::MakeSubDirectory(const std::string& name) const
{
    return ::CreateDirectoryW((m_path + Wide(name)).c_str(), nullptr) ? 0 : ErrnoOf(::GetLastError());
}

std::shared_ptr<const Directory> Directory::OpenSubDirectory(const std::string& name, int& error) const
{
    error = 0;
    const std::wstring path = m_path + Wide(name);
    if (!IsPlainDirectory(path)) {
        error = ENOTDIR;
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
    m_directory = std::move(directory);
    m_name = name;
    m_calls = &calls;
    const std::wstring finalPath = m_directory->Path() + Wide(name);
    const DWORD attributes = ::GetFileAttributesW(finalPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return EISDIR;
        if (const int refused = calls.mayOverwrite(*m_directory, name))
            return refused;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = TemporaryName(name);
        HANDLE handle = ::CreateFileW((m_directory->Path() + Wide(m_temporary)).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            return 0;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    m_temporary.clear();
    return ErrnoOf(::GetLastError());
}

int NewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD written = 0;
        if (!::WriteFile(static_cast<HANDLE>(m_handle), data, chunk, &written, nullptr) || written == 0)
            return ErrnoOf(::GetLastError());
        data += written;
        size -= written;
    }
    return 0;
}

int NewFile::Commit()
{
    const std::wstring temporary = m_directory->Path() + Wide(m_temporary);
    const bool closed = ::CloseHandle(static_cast<HANDLE>(m_handle)) != 0;
    m_handle = nullptr;
    int error = closed ? 0 : ErrnoOf(::GetLastError());
    if (error == 0) {
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::MoveFileExW(temporary.c_str(), (m_directory->Path() + Wide(m_name)).c_str(), MOVEFILE_REPLACE_EXISTING))
            error = ErrnoOf(::GetLastError());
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
    ::DeleteFileW((m_directory->Path() + Wide(m_temporary)).c_str());
    m_temporary.clear();
}

ArchiveReader::ArchiveReader(std::FILE* archive)
    : m_handle(archive ? reinterpret_cast<void*>(::_get_osfhandle(::_fileno(archive))) : nullptr)
{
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
