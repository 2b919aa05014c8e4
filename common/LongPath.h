#pragma once
// Windows reads paths of 260 characters or more only in their \\?\ form,
// which it takes literally (no . or .. steps, no / for \). These turn a full,
// clean path into that form and back. Plain text work, on every platform.
#include <string>

// "C:\a" -> "\\?\C:\a"; a share "\\server\share\a" -> "\\?\UNC\server\share\a";
// a path in that form already stays as it is.
std::wstring LongPathForm(const std::wstring& fullPath);
// The reverse, for showing a path: "\\?\C:\a" -> "C:\a", "\\?\UNC\s\a" -> "\\s\a".
std::wstring ShortPathForm(const std::wstring& path);
