#include "NewFile.h"

#include <cerrno>

#include <windows.h>

#include "NoReplaceRename.h"
#include "TemporaryName.h"
#include "WideText.h"

NewFile::~NewFile()
{
    Discard();
}

int NewFile::Create(std::shared_ptr<const Directory> directory, const std::string& name, const TargetCalls& calls, bool)
{
    Discard();
    const std::wstring finalPath = directory->PathOf(name);
    if (finalPath.empty())
        return EINVAL;
    m_directory = std::move(directory);
    m_name = name;
    m_calls = &calls;
    const DWORD attributes = ::GetFileAttributesW(finalPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return EISDIR;
        if (const int refused = calls.mayOverwrite(*m_directory, name))
            return refused;
    }
    // The bytes go to a hidden temporary beside the final name, created
    // exclusively: a clash of names costs one more attempt, never a file.
    return CreateUnderTemporaryName(name, m_temporary, [this](const std::string& temporary) {
        HANDLE handle = ::CreateFileW((m_directory->Path() + Widen(temporary)).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return LastErrorAsErrno();
        m_handle = reinterpret_cast<std::intptr_t>(handle);
        return 0;
    });
}

int NewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD written = 0;
        if (!::WriteFile(reinterpret_cast<HANDLE>(m_handle), data, chunk, &written, nullptr))
            return LastErrorAsErrno();
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

int NewFile::Commit()
{
    const std::wstring temporary = m_directory->Path() + Widen(m_temporary);
    const std::wstring named = m_directory->Path() + Widen(m_name);
    const bool closed = ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)) != 0;
    m_handle = -1;
    int error = closed ? 0 : LastErrorAsErrno();
    if (error == 0) {
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        // A free name is taken without replacing; a file or link of that
        // name (one that may be overwritten, as Create checked) is replaced
        // in one step, the link itself. A directory is never replaced.
        error = RenameNoReplace(temporary, named);
        if (error == EEXIST)
            error = ::MoveFileExW(temporary.c_str(), named.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : LastErrorAsErrno();
    }
    if (error != 0)
        ::DeleteFileW(temporary.c_str());
    m_temporary.clear();
    return error;
}

void NewFile::Discard()
{
    if (m_handle == -1)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
    ::DeleteFileW((m_directory->Path() + Widen(m_temporary)).c_str());
    m_temporary.clear();
}
