#pragma once
// Composes archive bytes record by record at chosen positions, for valid and
// for deliberately damaged archives. Gaps are zero bytes.
#include <cstdint>
#include <string>

#include "ArchiveFormat.h"

class ArchiveBuilder {
public:
    ArchiveBuilder& File(std::uint64_t at, const std::string& name, std::uint32_t size, std::uint32_t offset)
    {
        return Record(at, name, ArchiveFormat::kFile, size, offset);
    }
    ArchiveBuilder& Folder(std::uint64_t at, const std::string& name, std::uint32_t offset)
    {
        return Record(at, name, ArchiveFormat::kFolder, 0, offset);
    }
    ArchiveBuilder& End(std::uint64_t at) { return Record(at, "", ArchiveFormat::kEnd, 0, 0); }
    ArchiveBuilder& Record(std::uint64_t at, const std::string& name, std::uint8_t type, std::uint32_t size,
                           std::uint32_t offset);
    ArchiveBuilder& Bytes(std::uint64_t at, const std::string& bytes);

    const std::string& bytes() const { return m_bytes; }

    // Writes the bytes to `path`; the test fails on an I/O error.
    void WriteTo(const std::string& path) const;

private:
    std::string m_bytes;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
