#include "FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "AsciiCase.h"

#ifdef _WIN32
#include <windows.h>

#include "WideText.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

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
    if (List(names))
        return {};
    const std::vector<std::string> matches = MatchesIgnoringCase(names, name);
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
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    m_fd = std::shared_ptr<const int>(new int(fd), [](const int* owned) {
        ::close(*owned);
        delete owned;
    });
}

bool FolderHandle::ReadOnly() const
{
    if (m_openError)
        return false;
    if (::faccessat(fd(), ".", W_OK, AT_EACCESS) == 0)
        return false;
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
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

#endif
