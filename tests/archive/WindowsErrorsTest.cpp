// Windows' errors as the programs report them: which ones stop a whole
// extraction (the disk), which ones fail one file (in use, unknown), and the
// words of each.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "ExtractionFailure.h"
#include "WideText.h"
#include "WindowsErrors.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(WindowsErrorsTest, EachCodeMapsToItsErrnoAndOnlyTheDiskStopsAWholeExtraction)
{
    const struct {
        std::uint32_t code;
        const char* name;
        int error;
        bool targetWide;
    } cases[] = {
        {2, "ERROR_FILE_NOT_FOUND", ENOENT, false},
        {3, "ERROR_PATH_NOT_FOUND", ENOENT, false},
        {5, "ERROR_ACCESS_DENIED", EACCES, false},
        {32, "ERROR_SHARING_VIOLATION", EACCES, false},  // the running game holds the file
        {33, "ERROR_LOCK_VIOLATION", EACCES, false},
        {80, "ERROR_FILE_EXISTS", EEXIST, false},
        {183, "ERROR_ALREADY_EXISTS", EEXIST, false},
        {123, "ERROR_INVALID_NAME", EINVAL, false},
        {206, "ERROR_FILENAME_EXCED_RANGE", ENAMETOOLONG, false},
        {267, "ERROR_DIRECTORY", ENOTDIR, false},
        {145, "ERROR_DIR_NOT_EMPTY", ENOTEMPTY, false},
        {17, "ERROR_NOT_SAME_DEVICE", EXDEV, false},
        {8, "ERROR_NOT_ENOUGH_MEMORY", ENOMEM, false},
        {50, "ERROR_NOT_SUPPORTED", ENOTSUP, false},
        {112, "ERROR_DISK_FULL", ENOSPC, true},
        {39, "ERROR_HANDLE_DISK_FULL", ENOSPC, true},
        {19, "ERROR_WRITE_PROTECT", EROFS, true},
        {21, "ERROR_NOT_READY", EIO, true},
        {23, "ERROR_CRC", EIO, true},
        {1117, "ERROR_IO_DEVICE", EIO, true},
        {1295, "ERROR_DISK_QUOTA_EXCEEDED", WindowsErrorToErrno(1295), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowsErrorToErrno(c.code), c.error);
        EXPECT_FALSE(IsWindowsError(c.error));
        EXPECT_EQ(IsTargetWideError(c.error), c.targetWide);
#ifdef _WIN32
        // The codes written out in the table are those of the system.
        ::SetLastError(c.code);
        EXPECT_EQ(LastErrorAsErrno(), c.error);
#endif
    }
    EXPECT_EQ(WindowsErrorToErrno(0), 0);
}

TEST(WindowsErrorsTest, AnUnknownCodeFailsOneFileAndIsNamed)
{
    // ERROR_CANT_ACCESS_FILE, ERROR_INTERNAL_ERROR, the last system code.
    for (const std::uint32_t code : {1920u, 1359u, 15999u}) {
        SCOPED_TRACE(code);
        const int error = WindowsErrorToErrno(code);
        EXPECT_TRUE(IsWindowsError(error));
        EXPECT_FALSE(IsTargetWideError(error));
    }
    EXPECT_EQ(ErrorText(WindowsErrorToErrno(1920)), "Windows error 1920");
    EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
}

}  // namespace
