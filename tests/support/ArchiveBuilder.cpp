/*
 * Places encoded records and raw bytes at given positions in one growing string and writes it out.
 * Records go through Bytes(), where a later write replaces what lies there, so the order is free
 * and a finished record can be damaged afterwards. The free functions handle whole files in binary
 * mode.
 */
#include "ArchiveBuilder.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "NativeFile.h"

ArchiveBuilder& ArchiveBuilder::Record(std::uint64_t at, const std::string& name, std::uint8_t type,
                                       std::uint32_t size, std::uint32_t offset)
{
    ArchiveFormat::Record record;
    record.name = name;
    record.type = type;
    record.size = size;
    record.offset = offset;
    unsigned char encoded[ArchiveFormat::kRecordSize];
    ArchiveFormat::EncodeRecord(record, encoded);
    return Bytes(at, std::string(reinterpret_cast<const char*>(encoded), sizeof encoded));
}

ArchiveBuilder& ArchiveBuilder::Bytes(std::uint64_t at, const std::string& bytes)
{
    // Grows only when needed: two bytes at 4 in an empty archive make six, the first four zero.
    if (m_bytes.size() < at + bytes.size())
        m_bytes.resize(at + bytes.size(), '\0');
    m_bytes.replace(at, bytes.size(), bytes);
    return *this;
}

void ArchiveBuilder::WriteTo(const std::string& path) const
{
    WriteFileBytes(path, m_bytes);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the check below also sees late write errors.
    out.close();
    ASSERT_TRUE(out.good()) << "could not write " << path;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
