/*
 * Renames through MoveFileExW; without MOVEFILE_COPY_ALLOWED a move to another volume fails.
 */
#include "NoReplaceRename.h"

#include <windows.h>

#include "WideText.h"

int RenameNoReplace(const std::wstring& from, const std::wstring& to)
{
    return ::MoveFileExW(from.c_str(), to.c_str(), 0) ? 0 : LastErrorAsErrno();
}
