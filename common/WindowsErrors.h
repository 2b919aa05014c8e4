#pragma once
// Windows' error codes (GetLastError) as the errno values the programs
// report, and the words for any errno they report. A pure table, built on
// every platform so that its tests run everywhere; LastErrorAsErrno
// (WideText.h) applies it to the thread's last error on Windows.
//
// A code with no errno of its own is kept as itself, above every errno
// (IsWindowsError): it is a failure of that one file or folder, said as
// "Windows error 1920", never taken for a failed disk. A file in use (a
// sharing or lock violation: the game holds it open) is EACCES, also for
// that one file only.
#include <cstdint>
#include <string>

// The errno for the Windows error `code`.
int WindowsErrorToErrno(std::uint32_t code);
// True for a value WindowsErrorToErrno kept as a Windows code.
bool IsWindowsError(int error);
// The reason `error` gives, in the same words on every platform ("No space
// left on device", "Windows error 1920").
std::string ErrorText(int error);
