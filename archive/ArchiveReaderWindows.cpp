/*
 * Takes the Windows handle under the stream's descriptor and serves size queries and reads at
 * given offsets from it, with null standing for no usable handle.
 */
#include "ArchiveReader.h"

#include <io.h>
#include <windows.h>

ArchiveReader::ArchiveReader(std::FILE* archive)
{
    const intptr_t handle = archive ? ::_get_osfhandle(::_fileno(archive)) : -1;
    m_handle = handle == -1 ? nullptr : reinterpret_cast<void*>(handle);
}

std::int64_t ArchiveReader::Size() const
{
    LARGE_INTEGER size{};
    if (!m_handle || !::GetFileSizeEx(static_cast<HANDLE>(m_handle), &size))
        return -1;
    return size.QuadPart;
}

bool ArchiveReader::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const
{
    // Each read names its offset, so several threads may read at once.
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // ReadFile counts in a 32-bit DWORD, so a read goes out in pieces of at most 1 GiB: 2.5
        // GiB takes 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD got = 0;
        if (!m_handle || !::ReadFile(static_cast<HANDLE>(m_handle), buffer, chunk, &got, &at) || got == 0)
            return false;
        buffer += got;
        size -= got;
        offset += got;
    }
    return true;
}
