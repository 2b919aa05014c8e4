#pragma once
// Windows only: UTF-8 text, as every path and name in the programs, turned
// into the UTF-16 of the wide API and back, and the wide API's errors as
// errno values. Declared everywhere, defined in the Windows build alone
// (WideTextWindows.cpp): elsewhere a call fails to link.
#include <string>

// The UTF-16 form of `utf8`.
std::wstring Widen(const std::string& utf8);
// The UTF-8 form of `wide`.
std::string Narrow(const std::wstring& wide);
// The errno value for the thread's last Windows error (WindowsErrorToErrno).
int LastErrorAsErrno();
