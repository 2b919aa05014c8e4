/*
 * Converts between the 44 bytes of a record and a Record, assembling numbers byte by byte so the
 * host's byte order and alignment do not matter.
 */
#include "ArchiveFormat.h"

#include <cstring>

namespace ArchiveFormat {
namespace {

std::uint32_t ReadLittleEndian(const unsigned char* p)
{
    // Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void WriteLittleEndian(std::uint32_t value, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

Record DecodeRecord(const unsigned char (&bytes)[kRecordSize])
{
    Record record;
    const auto* name = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(name, 0, kNameSize);
    record.name.assign(name, zero ? static_cast<const char*>(zero) - name : kNameSize);
    // Copied as it stands, so values outside RecordType reach the caller.
    record.type = bytes[32];
    record.size = ReadLittleEndian(bytes + 36);
    record.offset = ReadLittleEndian(bytes + 40);
    return record;
}

void EncodeRecord(const Record& record, unsigned char (&bytes)[kRecordSize])
{
    // The zeros end a name under 32 bytes and fill bytes 33 to 35.
    std::memset(bytes, 0, kRecordSize);
    std::memcpy(bytes, record.name.data(), record.name.size() < kNameSize ? record.name.size() : kNameSize);
    bytes[32] = record.type;
    WriteLittleEndian(record.size, bytes + 36);
    WriteLittleEndian(record.offset, bytes + 40);
}

}  // namespace ArchiveFormat
