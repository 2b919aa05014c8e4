#include "RecordReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kJumpBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

std::size_t Slot(std::uint32_t position, std::size_t mask)
{
    return static_cast<std::size_t>((position * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

bool CRecordReader::Read(std::uint64_t position, std::size_t level,
                         unsigned char (&bytes)[ArchiveFormat::kRecordSize])
{
    using ArchiveFormat::kRecordSize;
    Block& block = m_blocks[level];
    if (position < block.start || position + kRecordSize > block.start + block.length) {
        const bool readingOn = block.length != 0 && position >= block.start && position <= block.start + block.length;
        const std::size_t size = readingOn ? std::min(2 * block.bytes.size(), kLargestBlock) : kJumpBlock;
        if (!Fill(block, position, size))
            return false;
    }
    std::memcpy(bytes, block.bytes.data() + (position - block.start), kRecordSize);
    return true;
}

bool CRecordReader::Fill(Block& block, std::uint64_t position, std::size_t size)
{
    block.length = 0;
    if (position >= ArchiveFormat::kPositionLimit || std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    block.bytes.resize(size);
    block.start = position;
    block.length = std::fread(block.bytes.data(), 1, size, m_file);
    return block.length >= ArchiveFormat::kRecordSize;
}

bool CListingSet::Insert(std::uint32_t position)
{
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Slot(position, mask);; i = (i + 1) & mask) {
        if (m_slots[i] == position)
            return false;
        if (m_slots[i] == kEmpty) {
            m_slots[i] = position;
            ++m_count;
            return true;
        }
    }
}

void CListingSet::Grow()
{
    std::vector<std::uint32_t> old(m_slots.size() * 2, kEmpty);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const std::uint32_t position : old) {
        if (position == kEmpty)
            continue;
        std::size_t i = Slot(position, mask);
        while (m_slots[i] != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = position;
    }
}
