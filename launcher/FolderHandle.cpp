/*
 * Looks up, reads and describes the entries of one folder, with two implementations behind the
 * same errno results: by path on Windows, relative to an open descriptor elsewhere. A failed open
 * is remembered, and the calls that return an errno hand it back before they touch the disk. Find
 * rests on List and the case-blind match, so both platforms share it. Copies of a descriptor-based
 * handle share one descriptor, closed when the last copy goes.
 */
#include "FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "AsciiCase.h"

#ifdef _WIN32
#include <filesystem>
#include <fstream>
#include <iterator>

#include <windows.h>

#include "WideText.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Returns the spellings as they stand in `names`, in that order, because a case-sensitive system
// finds an entry only by its own spelling. Callers read the count: none, one or ambiguous.
std::vector<std::string> MatchesIgnoringCase(const std::vector<std::string>& names, const std::string& name)
{
    std::vector<std::string> matches;
    for (const std::string& candidate : names)
        if (EqualIgnoringAsciiCase(candidate, name))
            matches.push_back(candidate);
    return matches;
}

std::string FolderHandle::Find(const std::string& name) const
{
    std::vector<std::string> names;
    // An unreadable folder looks like a missing name here; a caller that has to tell them apart
    // calls List itself.
    if (List(names))
        return {};
    const std::vector<std::string> matches = MatchesIgnoringCase(names, name);
    // The exact name wins even beside variants. With "Theme.ini" and "THEME.INI" both there,
    // "Theme.ini" finds itself, while "theme.ini" matches two entries and gives an empty string.
    if (std::find(matches.begin(), matches.end(), name) != matches.end())
        return name;
    return matches.size() == 1 ? matches.front() : std::string();
}

#ifdef _WIN32

// Windows keeps no handle: its names already ignore case, and the folder is
// named by its path.
FolderHandle::FolderHandle(const std::string& path) : m_path(path.empty() ? "." : path)
{
    const DWORD attributes = GetFileAttributesW(Widen(m_path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        m_openError = ENOENT;
    else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_openError = ENOTDIR;
    else
        m_identity = FolderIdentityOf(m_path);
}

namespace {

// Opens `path` for its attributes only, folders too.
HANDLE OpenForInfo(const std::wstring& path)
{
    // Backup semantics is what lets CreateFileW open a folder, and the reparse flag opens a link
    // itself instead of its target. Sharing everything keeps this short look from blocking another
    // program's rename or delete.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

int InfoOf(const std::wstring& path, EntryInfo& info)
{
    HANDLE file = OpenForInfo(path);
    if (file == INVALID_HANDLE_VALUE)
        return ENOENT;
    BY_HANDLE_FILE_INFORMATION data{};
    const bool ok = GetFileInformationByHandle(file, &data);
    CloseHandle(file);
    if (!ok)
        return EIO;
    info.device = data.dwVolumeSerialNumber;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    info.inode = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    // 100-nanosecond steps since 1601.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // The constant is the distance from 1601 to 1970 in the same steps. One second after 1970 is
    // 10,000,000 steps past it, and times 100 that gives 1,000,000,000 nanoseconds.
    info.modified = (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
    return 0;
}

std::string IdentityText(const EntryInfo& info)
{
    return std::to_string(info.device) + ":" + std::to_string(info.inode);
}

}  // namespace

std::string FolderIdentityOf(const std::string& path)
{
    EntryInfo info;
    // InfoOf returns 0 on success, so a nonzero result selects the empty string.
    return InfoOf(Widen(path.empty() ? "." : path), info) ? std::string() : IdentityText(info);
}

std::string FolderHandle::Identity() const
{
    return m_identity;
}

int FolderHandle::Stat(const std::string& name, EntryInfo& info) const
{
    if (m_openError)
        return m_openError;
    return InfoOf(Widen(m_path) + L"\\" + Widen(name), info);
}

int FolderHandle::ReadAll(const std::string& name, std::string& contents) const
{
    if (m_openError)
        return m_openError;
    std::ifstream in(std::filesystem::path(Widen(m_path) + L"\\" + Widen(name)), std::ios::binary);
    if (!in)
        return ENOENT;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? EIO : 0;
}

bool FolderHandle::ReadOnly() const
{
    // Folders carry no read-only flag of their own on Windows: a refused
    // rename says so.
    return false;
}

int FolderHandle::List(std::vector<std::string>& names) const
{
    if (m_openError)
        return m_openError;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((Widen(m_path) + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return EIO;
    do {
        if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0)
            names.push_back(Narrow(data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return 0;
}

#else

FolderHandle::FolderHandle(const std::string& path) : m_path(path.empty() ? "." : path)
{
    // O_DIRECTORY makes the open fail for anything but a folder, and O_CLOEXEC keeps the
    // descriptor out of programs started from here.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    // The deleter closes the descriptor along with the last copy of the handle. After a failed
    // open the pointer stays null, and fd() gives -1.
    m_fd = std::shared_ptr<const int>(new int(fd), [](const int* owned) {
        ::close(*owned);
        delete owned;
    });
}

namespace {

void FillInfo(const struct stat& there, EntryInfo& info)
{
    info.device = static_cast<std::uint64_t>(there.st_dev);
    info.inode = static_cast<std::uint64_t>(there.st_ino);
    info.size = static_cast<std::int64_t>(there.st_size);
    info.modified = static_cast<std::int64_t>(there.st_mtim.tv_sec) * 1000000000 + there.st_mtim.tv_nsec;
}

std::string IdentityText(const struct stat& there)
{
    return std::to_string(there.st_dev) + ":" + std::to_string(there.st_ino);
}

}  // namespace

std::string FolderIdentityOf(const std::string& path)
{
    struct stat there {};
    // Follows a link at `path`, as the constructor's open does, so both identities describe the
    // same folder.
    if (::stat(path.empty() ? "." : path.c_str(), &there) != 0 || !S_ISDIR(there.st_mode))
        return {};
    return IdentityText(there);
}

std::string FolderHandle::Identity() const
{
    struct stat there {};
    // Asks the open descriptor and not the path, which may lead to another folder by now.
    if (m_openError || ::fstat(fd(), &there) != 0)
        return {};
    return IdentityText(there);
}

int FolderHandle::Stat(const std::string& name, EntryInfo& info) const
{
    if (m_openError)
        return m_openError;
    struct stat there {};
    if (::fstatat(fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    FillInfo(there, info);
    return 0;
}

int FolderHandle::ReadAll(const std::string& name, std::string& contents) const
{
    if (m_openError)
        return m_openError;
    // Never blocks on a pipe, never follows a link out of the folder.
    const int file = ::openat(fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return errno;
    struct stat there {};
    // Checks the opened file rather than its name, so the entry cannot be exchanged between check
    // and read. A pipe or folder that did open ends here with EINVAL.
    if (::fstat(file, &there) != 0 || !S_ISREG(there.st_mode)) {
        ::close(file);
        return EINVAL;
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        // A signal cut the read short before any byte arrived; trying again loses nothing.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(file);
            return error;
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return 0;
}

bool FolderHandle::ReadOnly() const
{
    if (m_openError)
        return false;
    // AT_EACCESS asks with the effective user and group, the ones a rename is judged by; without
    // it the real ones would count.
    if (::faccessat(fd(), ".", W_OK, AT_EACCESS) == 0)
        return false;
    // Any other error says nothing about permission, so the folder then counts as writable.
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

int FolderHandle::List(std::vector<std::string>& names) const
{
    if (m_openError)
        return m_openError;
    // fdopendir takes the descriptor over, so it gets a duplicate; the
    // duplicate shares the read position, hence the rewind.
    const int copy = ::fcntl(fd(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return errno;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    ::rewinddir(dir);
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // therefore cleared before each call, here and at the end of the loop.
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    // Taken before closedir can change it. On an error, `names` may already hold the entries read
    // so far.
    const int error = errno;
    ::closedir(dir);
    return error;
}

#endif
