/*
 * A scan begins with ScanPath, whose result is extended with item names as ListFolder descends;
 * ShownPath turns such a path back into its short form for messages. ListFolder takes kind and
 * size straight from the search results, without opening the items, and leaves device and inode at
 * zero.
 */
#include "FolderListing.h"

#include <windows.h>

#include "LongPath.h"
#include "NativeFile.h"
#include "PackTree.h"
#include "WindowsErrors.h"

namespace fs = std::filesystem;

fs::path ScanPath(const fs::path& path)
{
    std::error_code failure;
    const std::wstring full = fs::absolute(path, failure).lexically_normal().wstring();
    return failure ? path : fs::path(LongPathForm(full));
}

std::string ShownPath(const fs::path& path)
{
    return Utf8Path(fs::path(ShortPathForm(path.native())));
}

bool ListFolder(const fs::path& folder, std::vector<FolderChild>& children, std::string& error)
{
    WIN32_FIND_DATAW found;
    const std::wstring pattern = folder.native() + (folder.native().back() == L'\\' ? L"*" : L"\\*");
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        error = "Could not read folder " + ShownPath(folder) + ": " + ErrorText(LastErrorAsErrno());
        return false;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderChild child;
        child.path = folder / name;
        // Tested before the directory bit, since a junction carries both and would otherwise be
        // listed as a folder and entered.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            child.kind = FolderChild::Kind::Link;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            child.kind = FolderChild::Kind::Folder;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            child.kind = FolderChild::Kind::Other;
        else
            child.kind = FolderChild::Kind::File;
        // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
        child.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        children.push_back(std::move(child));
    } while (::FindNextFileW(search, &found));
    // The loop ends on failure as well as at the end of the folder; the error code is read before
    // FindClose can change it.
    const int failure = ::GetLastError() == ERROR_NO_MORE_FILES ? 0 : LastErrorAsErrno();
    ::FindClose(search);
    if (failure != 0) {
        error = "Could not read folder " + ShownPath(folder) + ": " + ErrorText(failure);
        return false;
    }
    return true;
}
