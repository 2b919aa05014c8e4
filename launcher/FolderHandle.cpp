#include "FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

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

std::string Narrow(const wchar_t* wide)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
} // namespace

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
