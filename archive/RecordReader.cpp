/*
 * Serves records from one buffer per level and refills a buffer only when the record is not wholly
 * inside it.
 */
#include "RecordReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kJumpBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

}  // namespace

bool RecordReader::Read(std::uint64_t position, std::size_t level, unsigned char (&bytes)[ArchiveFormat::kRecordSize])
{
    using ArchiveFormat::kRecordSize;
    Block& block = m_blocks[level];
    if (position < block.start || position + kRecordSize > block.start + block.length) {
        // A position inside the block or right at its end counts as reading on, so a record cut by
        // the block's end is read again whole from its own start. Sizes then go 1024, 2048, up to
        // 65536.
        const bool readingOn = block.length != 0 && position >= block.start && position <= block.start + block.length;
        const std::size_t size = readingOn ? std::min(2 * block.bytes.size(), kLargestBlock) : kJumpBlock;
        if (!Fill(block, position, size))
            return false;
    }
    std::memcpy(bytes, block.bytes.data() + (position - block.start), kRecordSize);
    return true;
}

bool RecordReader::Fill(Block& block, std::uint64_t position, std::size_t size)
{
    // Emptied first, so that after a failure the next Read fills again instead of using stale
    // bytes.
    block.length = 0;
    if (position >= ArchiveFormat::kPositionLimit)
        return false;
    block.bytes.resize(size);
    block.start = position;
    block.length = m_source.ReadUpTo(reinterpret_cast<char*>(block.bytes.data()), size, position);
    // A short read near the file's end is fine as long as one record fits.
    return block.length >= ArchiveFormat::kRecordSize;
}
