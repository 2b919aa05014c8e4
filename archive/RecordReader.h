#pragma once
// The load walk's view of the archive's directory: 44-byte records read
// through a buffer of whole blocks. The records of a listing lie side by side,
// so most come from memory, and a jump into a listing the buffer holds costs
// no read. After a jump elsewhere a small block is read (a hostile directory
// may jump at every record); reading on past the buffer's end reads a large one.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ArchiveFormat.h"

class CRecordReader {
public:
    explicit CRecordReader(std::FILE* file) : m_file(file) {}

    // Copies the record at `position` into `bytes`. False when the file ends
    // before the record does, a read fails, or the position lies at or beyond
    // 2^31.
    bool Read(std::uint64_t position, unsigned char (&bytes)[ArchiveFormat::kRecordSize]);

private:
    bool Fill(std::uint64_t position, std::size_t size);

    std::FILE* m_file;
    std::vector<unsigned char> m_block;
    std::uint64_t m_start = 0;   // position of m_block[0]
    std::size_t m_length = 0;    // bytes of m_block that hold the file's
};

// The positions of the listings a walk has entered: an open-addressing table
// of 32-bit positions, a few bytes per listing (a node-based set costs about
// forty, which is more than a folder of its own).
class CListingSet {
public:
    // Adds `position` (below 2^31); false when it was there already.
    bool Insert(std::uint32_t position);

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // never a position: they stay below 2^31

    void Grow();

    std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(16, kEmpty);
    std::size_t m_count = 0;
};
