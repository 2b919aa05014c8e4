#include "FolderRenamer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace {

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

#ifndef _WIN32

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Lists the names in the folder open as `dirFd`; returns 0 or an errno.
int ListFolder(int dirFd, std::vector<std::string>& names)
{
    // fdopendir takes the descriptor over, so it gets a duplicate.
    int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return errno;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        int error = errno;
        ::close(copy);
        return error;
    }
    ::rewinddir(dir);
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    int error = errno;
    ::closedir(dir);
    return error;
}

std::vector<std::string> MatchesIgnoringCase(const std::vector<std::string>& names, const std::string& name)
{
    std::vector<std::string> matches;
    for (const std::string& candidate : names)
        if (EqualIgnoringAsciiCase(candidate, name))
            matches.push_back(candidate);
    return matches;
}

int OpenFolder(const std::string& folder)
{
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

#endif

} // namespace

#ifdef _WIN32

FolderRenamer::FolderRenamer(std::string folder) : m_folder(std::move(folder)) {}

namespace {
std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::wstring InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder == ".")
        return Widen(name);
    return Widen(folder) + L"\\" + Widen(name);
}
} // namespace

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    // MoveFile fails when the new name exists; Windows itself ignores case.
    if (MoveFileW(InFolder(m_folder, from).c_str(), InFolder(m_folder, to).c_str()))
        return 0;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

std::string FolderRenamer::FindEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(InFolder(folder, name).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    FindClose(find);
    int length = WideCharToMultiByte(CP_UTF8, 0, data.cFileName, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, data.cFileName, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

#else

RenameCalls RenameCalls::System()
{
    RenameCalls calls;
    calls.renameNoReplace = [](int dirFd, const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
        return ::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
        (void)dirFd, (void)from, (void)to;
        return ENOSYS;
#endif
    };
    calls.link = [](int dirFd, const char* from, const char* to) {
        return ::linkat(dirFd, from, dirFd, to, 0) == 0 ? 0 : errno;
    };
    calls.unlink = [](int dirFd, const char* name) {
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;
    };
    return calls;
}

FolderRenamer::FolderRenamer(std::string folder, RenameCalls calls)
    : m_folder(std::move(folder)), m_calls(std::move(calls))
{
}

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    FileDescriptor dir(OpenFolder(m_folder));
    if (dir.get() < 0)
        return errno;

    std::vector<std::string> names;
    if (int error = ListFolder(dir.get(), names))
        return error;

    const std::vector<std::string> sources = MatchesIgnoringCase(names, from);
    if (sources.empty())
        return ENOENT;
    if (sources.size() > 1)
        return ENOTUNIQ;
    const std::string& source = sources.front();
    // The source itself does not take the target: changing only the case of
    // a name leaves one variant, as on Windows.
    for (const std::string& match : MatchesIgnoringCase(names, to))
        if (match != source)
            return EEXIST;
    if (source == to)
        return 0;

    int error = m_calls.renameNoReplace(dir.get(), source.c_str(), to.c_str());
    if (error != EINVAL && error != ENOSYS)
        return error;

    // The file system cannot rename without replacing (NFS, some FUSE
    // file systems, old kernels). A hard link cannot replace either; the old
    // name goes only once the new one stands.
    error = m_calls.link(dir.get(), source.c_str(), to.c_str());
    if (error)
        return error;
    error = m_calls.unlink(dir.get(), source.c_str());
    if (error) {
        // Leave the folder as it was rather than with two names for one file.
        m_calls.unlink(dir.get(), to.c_str());
        return error;
    }
    return 0;
}

std::string FolderRenamer::FindEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    FileDescriptor dir(OpenFolder(folder));
    if (dir.get() < 0)
        return {};
    std::vector<std::string> names;
    if (ListFolder(dir.get(), names))
        return {};
    const std::vector<std::string> matches = MatchesIgnoringCase(names, name);
    return matches.size() == 1 ? matches.front() : std::string();
}

#endif
