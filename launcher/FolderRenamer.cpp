#include "FolderRenamer.h"

#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

FolderRenamer::FolderRenamer() : FolderRenamer(FolderHandle(".")) {}

int FolderRenamer::Resolve(const std::vector<std::string>& names, const std::string& from, const std::string& to,
                           const std::string& vacated, std::string& source) const
{
    const std::vector<std::string> sources = MatchesIgnoringCase(names, from);
    if (sources.empty())
        return ENOENT;
    if (sources.size() > 1)
        return ENOTUNIQ;
    source = sources.front();
    // A name that matches several entries moves none of them away.
    const std::vector<std::string> leaving = MatchesIgnoringCase(names, vacated);
    const std::string gone = leaving.size() == 1 ? leaving.front() : std::string();
    // The source itself does not take the target: changing only the case of
    // a name leaves one variant, as on Windows.
    for (const std::string& match : MatchesIgnoringCase(names, to))
        if (match != source && match != gone)
            return EEXIST;
    return 0;
}

int FolderRenamer::CheckRename(const std::string& from, const std::string& to, const std::string& vacated) const
{
    std::vector<std::string> names;
    if (int error = m_folder.List(names))
        return error;
    std::string source;
    return Resolve(names, from, to, vacated, source);
}

#ifdef _WIN32

FolderRenamer::FolderRenamer(FolderHandle folder) : m_folder(std::move(folder)) {}
FolderRenamer::FolderRenamer(const std::string& folder) : FolderRenamer(FolderHandle(folder)) {}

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
} // namespace

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    // MoveFile fails when the new name exists; Windows itself ignores case.
    const std::wstring folder = Widen(m_folder.path()) + L"\\";
    if (MoveFileW((folder + Widen(from)).c_str(), (folder + Widen(to)).c_str()))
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

FolderRenamer::FolderRenamer(FolderHandle folder, RenameCalls calls)
    : m_folder(std::move(folder)), m_calls(std::move(calls))
{
}

FolderRenamer::FolderRenamer(const std::string& folder, RenameCalls calls)
    : FolderRenamer(FolderHandle(folder), std::move(calls))
{
}

int FolderRenamer::Rename(const std::string& from, const std::string& to) const
{
    std::vector<std::string> names;
    if (int error = m_folder.List(names))
        return error;
    std::string source;
    if (int error = Resolve(names, from, to, {}, source))
        return error;
    if (source == to)
        return 0;

    const int dir = m_folder.fd();
    int error = m_calls.renameNoReplace(dir, source.c_str(), to.c_str());
    if (error != EINVAL && error != ENOSYS)
        return error;

    // The file system cannot rename without replacing (NFS, some FUSE
    // file systems, old kernels). A hard link cannot replace either; the old
    // name goes only once the new one stands.
    error = m_calls.link(dir, source.c_str(), to.c_str());
    if (error)
        return error;
    error = m_calls.unlink(dir, source.c_str());
    if (error) {
        // Leave the folder as it was rather than with two names for one file.
        m_calls.unlink(dir, to.c_str());
        return error;
    }
    return 0;
}

#endif
