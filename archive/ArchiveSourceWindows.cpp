#include "ArchiveSource.h"

#include <cerrno>
#include <system_error>

#include <windows.h>

#include "WideText.h"

namespace {

// Opens `utf8Path` with `access` (0: attributes only); a folder opens too,
// so that it can be told apart. INVALID_HANDLE_VALUE on failure.
HANDLE OpenHandle(const std::string& utf8Path, DWORD access)
{
    return ::CreateFileW(Widen(utf8Path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IdentityOfHandle(HANDLE handle, FileIdentity* identity, bool* isFolder)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return false;
    identity->device = info.dwVolumeSerialNumber;
    identity->inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity->size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    identity->modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    *isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

ArchiveSource::Opened ArchiveSource::Open(const std::string& utf8Path)
{
    // Opening a named pipe does not wait for its writer, and the file type
    // below refuses it (and any device) before a byte is read.
    HANDLE handle = OpenHandle(utf8Path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        // A name Windows cannot hold (a control character in it) names no file.
        return {nullptr, ErrnoText(::GetLastError() == ERROR_INVALID_NAME ? ENOENT : LastErrorAsErrno())};
    }
    FileIdentity identity;
    bool isFolder = false;
    std::string error;
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        error = "Not a regular file";
    else if (!IdentityOfHandle(handle, &identity, &isFolder))
        error = ErrnoText(LastErrorAsErrno());
    else if (isFolder)
        error = ErrnoText(EISDIR);
    if (!error.empty()) {
        ::CloseHandle(handle);
        return {nullptr, error};
    }
    std::shared_ptr<ArchiveSource> source(new ArchiveSource);
    source->m_handle = reinterpret_cast<std::intptr_t>(handle);
    source->m_identity = identity;
    return {std::move(source), std::string()};
}

bool ArchiveSource::IdentityOf(const std::string& utf8Path, FileIdentity* identity)
{
    HANDLE handle = OpenHandle(utf8Path, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool isFolder = false;
    const bool known = IdentityOfHandle(handle, identity, &isFolder);
    ::CloseHandle(handle);
    return known;
}

ArchiveSource::~ArchiveSource()
{
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

std::int64_t ArchiveSource::Size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(m_handle), &size))
        return -1;
    return size.QuadPart;
}

std::size_t ArchiveSource::ReadUpTo(char* buffer, std::size_t size, std::uint64_t offset) const
{
    // Each read names its offset, so several threads may read at once.
    std::size_t done = 0;
    while (done < size) {
        const std::uint64_t at = offset + done;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const std::size_t left = size - done;
        const DWORD chunk = static_cast<DWORD>(left > (1u << 30) ? (1u << 30) : left);
        DWORD got = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer + done, chunk, &got, &where) || got == 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t ArchiveSource::CopyRangeTo(int, std::uint64_t, std::size_t) const
{
    // No kernel copy between handles here: the caller copies through a buffer.
    errno = ENOSYS;
    return -1;
}
