#pragma once
// Positional reads of the open archive: no stream position is moved, so
// several threads may read at once. Borrows the stream's descriptor. One
// source file per platform.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class ArchiveReader {
public:
    explicit ArchiveReader(std::FILE* archive);

    // The archive file's size now; -1 when unknown (or no stream).
    std::int64_t Size() const;
    // Reads exactly `size` bytes at `offset`; false at a short read or error.
    bool ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
