#pragma once
// The on-disk record of an archive: 44 bytes, little-endian, no header.
//   0..31  name (zero-terminated unless all 32 bytes are used)
//   32     type: 0 file, 1 folder, 0xFF end of listing, anything else invalid
//   33..35 ignored
//   36..39 size of a file's data
//   40..43 offset: a file's first data byte, or the first record of a
//          folder's listing
#include <cstddef>
#include <cstdint>
#include <string>

namespace ArchiveFormat {

constexpr std::size_t kRecordSize = 44;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kMaxDepth = 10;          // folders nest at most this deep
constexpr std::uint64_t kPositionLimit = 1ull << 31;  // every position lies below

enum RecordType : std::uint8_t { kFile = 0, kFolder = 1, kEnd = 0xFF };

struct Record {
    std::string name;  // the name field's bytes up to the first zero
    std::uint8_t type = kEnd;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

Record DecodeRecord(const unsigned char (&bytes)[kRecordSize]);
void EncodeRecord(const Record& record, unsigned char (&bytes)[kRecordSize]);

}  // namespace ArchiveFormat
