#include "TargetDirectory.h"

#include <cerrno>

#include <windows.h>

#include "LongPath.h"
#include "PortableName.h"
#include "WideText.h"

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
    full = LongPathForm(path);
    if (full.back() != L'\\')
        full += L'\\';
    return true;
}

// The directory at `path`, held: others may read and write in it, but not
// rename or delete it (no FILE_SHARE_DELETE), so that `path` leads to it for
// as long as the handle is open. With `followLinks` false a junction or
// symbolic link is opened as itself and refused (ENOTDIR), never followed.
HANDLE HoldDirectory(const std::wstring& path, bool followLinks, int& error)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastErrorAsErrno();
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) {
        error = LastErrorAsErrno();
    } else if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
               (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        error = ENOTDIR;
    } else {
        error = 0;
        return handle;
    }
    ::CloseHandle(handle);
    return nullptr;
}

}  // namespace

TargetCalls TargetCalls::System()
{
    TargetCalls calls;
    calls.room = [](const Directory& directory) {
        FileSystemRoom room;
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
        ULARGE_INTEGER available{};
        if (!::GetDiskFreeSpaceExW(directory.Path().c_str(), &available, nullptr, nullptr) ||
            !::GetDiskFreeSpaceW(directory.Path().c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                 &clusters) ||
            sectorsPerCluster == 0 || bytesPerSector == 0)
            return room;
        // The bytes a user may still write (a quota counts there), in clusters.
        room.blockSize = std::uint64_t(sectorsPerCluster) * bytesPerSector;
        room.freeBlocks = available.QuadPart / room.blockSize;
        return room;
    };
    calls.mayOverwrite = [](const Directory& directory, const std::string& name) {
        const std::wstring path = directory.PathOf(name);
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

Directory::~Directory()
{
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

std::wstring Directory::PathOf(const std::string& name) const
{
    return IsPortableName(name) ? m_path + Widen(name) : std::wstring();
}

std::shared_ptr<const Directory> Directory::Open(const std::string& path, int& error)
{
    error = 0;
    std::wstring whole;
    if (!LongFullPath(path, whole)) {
        error = ENOENT;
        return nullptr;
    }
    // The target is the user's choice: a junction there is followed.
    HANDLE handle = HoldDirectory(whole, true, error);
    if (!handle)
        return nullptr;
    return std::shared_ptr<const Directory>(new Directory(std::move(whole), reinterpret_cast<std::intptr_t>(handle)));
}

int Directory::MakeSubDirectory(const std::string& name) const
{
    const std::wstring path = PathOf(name);
    if (path.empty())
        return EINVAL;
    return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : LastErrorAsErrno();
}

std::shared_ptr<const Directory> Directory::OpenSubDirectory(const std::string& name, int& error) const
{
    error = 0;
    const std::wstring path = PathOf(name);
    if (path.empty()) {
        error = EINVAL;
        return nullptr;
    }
    // A junction or a symbolic link is not followed: it could lead anywhere.
    HANDLE handle = HoldDirectory(path, false, error);
    if (!handle)
        return nullptr;
    return std::shared_ptr<const Directory>(new Directory(path + L'\\', reinterpret_cast<std::intptr_t>(handle)));
}
