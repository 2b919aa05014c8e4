/*
 * Opens a scanned file and checks the open handle, not the path, before making a stream of it.
 * Ownership moves from the handle to a C descriptor to the stream, and a failure closes the owner
 * reached so far. The caller is left with one fclose, which releases all three.
 */
#include "PackTree.h"

#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "WideText.h"

namespace {

std::string Refusal(const PackItem& file, const std::string& what)
{
    return what + ": " + ShownPath(file.source);
}

}  // namespace

std::FILE* OpenScannedFile(const PackItem& file, std::string& error)
{
    // The reparse point itself, never what it points to.
    HANDLE handle = ::CreateFileW(file.source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = "Could not read file " + ShownPath(file.source) + ": " +
                std::generic_category().message(LastErrorAsErrno());
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The first test to fail words the refusal. The size comes as two 32-bit halves, joined so
    // that files of 4 GiB and more compare correctly.
    std::string refused;
    if (!::GetFileInformationByHandle(handle, &info))
        refused = "Could not read file";
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        refused = "Symbolic link";
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ::GetFileType(handle) != FILE_TYPE_DISK)
        refused = "Not a regular file or folder";
    else if (((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) != file.size)
        refused = "File changed while packing";
    if (!refused.empty()) {
        ::CloseHandle(handle);
        error = Refusal(file, refused);
        return nullptr;
    }
    // Once this succeeds the descriptor owns the handle: _close releases both, and CloseHandle
    // must not be called as well.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        error = Refusal(file, "Could not read file");
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "rb");
    if (!stream) {
        _close(fd);
        error = Refusal(file, "Could not read file");
    }
    return stream;
}
