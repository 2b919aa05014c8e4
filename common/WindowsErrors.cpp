#include "WindowsErrors.h"

#include <cerrno>
#include <system_error>

namespace {

// Above every errno value of the platforms the programs build for.
constexpr int kWindowsErrorBase = 1 << 16;

}  // namespace

int WindowsErrorToErrno(std::uint32_t code)
{
    // The codes of winerror.h, written out so that the table builds (and is
    // tested) where that header is not.
    switch (code) {
    case 0:
        return 0;
    case 1:   // ERROR_INVALID_FUNCTION
    case 50:  // ERROR_NOT_SUPPORTED
        return ENOTSUP;
    case 2:   // ERROR_FILE_NOT_FOUND
    case 3:   // ERROR_PATH_NOT_FOUND
    case 15:  // ERROR_INVALID_DRIVE
        return ENOENT;
    case 4:  // ERROR_TOO_MANY_OPEN_FILES
        return EMFILE;
    case 5:   // ERROR_ACCESS_DENIED
    case 32:  // ERROR_SHARING_VIOLATION: in use by another program
    case 33:  // ERROR_LOCK_VIOLATION
        return EACCES;
    case 6:  // ERROR_INVALID_HANDLE
        return EBADF;
    case 8:   // ERROR_NOT_ENOUGH_MEMORY
    case 14:  // ERROR_OUTOFMEMORY
        return ENOMEM;
    case 17:  // ERROR_NOT_SAME_DEVICE
        return EXDEV;
    case 19:  // ERROR_WRITE_PROTECT
        return EROFS;
    case 21:    // ERROR_NOT_READY: the medium is gone
    case 23:    // ERROR_CRC
    case 55:    // ERROR_DEV_NOT_EXIST
    case 1117:  // ERROR_IO_DEVICE
        return EIO;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
        return ENOSPC;
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
        return EEXIST;
    case 87:   // ERROR_INVALID_PARAMETER
    case 123:  // ERROR_INVALID_NAME
    case 161:  // ERROR_BAD_PATHNAME
        return EINVAL;
    case 145:  // ERROR_DIR_NOT_EMPTY
        return ENOTEMPTY;
    case 206:  // ERROR_FILENAME_EXCED_RANGE
        return ENAMETOOLONG;
    case 267:  // ERROR_DIRECTORY
        return ENOTDIR;
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED
#ifdef EDQUOT
        return EDQUOT;
#else
        return ENOSPC;
#endif
    default:
        // The system's codes end at 15,999; anything beyond is kept as one.
        return kWindowsErrorBase + static_cast<int>(code < 0xFFFFu ? code : 0xFFFFu);
    }
}

bool IsWindowsError(int error)
{
    return error >= kWindowsErrorBase;
}

std::string ErrorText(int error)
{
    if (IsWindowsError(error))
        return "Windows error " + std::to_string(error - kWindowsErrorBase);
    // The portable category: the same words on every platform, and no
    // shared buffer as strerror has.
    return std::generic_category().message(error);
}
