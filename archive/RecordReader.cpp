#include "RecordReader.h"

#include <cstring>

namespace {

constexpr std::size_t kSmallBlock = 4 * 1024;
constexpr std::size_t kLargeBlock = 256 * 1024;

std::size_t Slot(std::uint32_t position, std::size_t mask)
{
    return static_cast<std::size_t>((position * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

bool CRecordReader::Read(std::uint64_t position, unsigned char (&bytes)[ArchiveFormat::kRecordSize])
{
    using ArchiveFormat::kRecordSize;
    if (position < m_start || position + kRecordSize > m_start + m_length) {
        const bool readingOn = position >= m_start && position <= m_start + m_length && m_length != 0;
        if (!Fill(position, readingOn ? kLargeBlock : kSmallBlock))
            return false;
    }
    std::memcpy(bytes, m_block.data() + (position - m_start), kRecordSize);
    return true;
}

bool CRecordReader::Fill(std::uint64_t position, std::size_t size)
{
    m_length = 0;
    if (position >= ArchiveFormat::kPositionLimit || std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    if (m_block.size() < size)
        m_block.resize(size);
    m_start = position;
    m_length = std::fread(m_block.data(), 1, size, m_file);
    return m_length >= ArchiveFormat::kRecordSize;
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
