#pragma once
// The load walk's view of the archive's directory: 44-byte records read
// through one buffer per listing level, so that the listing a walk returns
// to is still in memory when its sub-folder's listing ends, wherever that
// lay. Reading on past a buffer's end reads a block twice the size of the
// last, up to 64 KiB; a jump reads 1 KiB. So a valid archive is read in
// large blocks, and bytes read stay within twice the records read plus 1 KiB
// a jump, however a hostile directory jumps.
#include <array>
#include <cstdint>
#include <vector>

#include "ArchiveFormat.h"
#include "ArchiveSource.h"

class RecordReader {
public:
    // Reads `source`, which must outlive the reader.
    explicit RecordReader(const ArchiveSource& source) : m_source(source) {}

    // Copies the record at `position` into `bytes`, through the buffer of
    // listing level `level` (0 to kMaxDepth). False when the file ends before
    // the record does, a read fails, or the position lies at or beyond 2^31.
    bool Read(std::uint64_t position, std::size_t level, unsigned char (&bytes)[ArchiveFormat::kRecordSize]);

private:
    struct Block {
        std::vector<unsigned char> bytes;
        std::uint64_t start = 0;   // position of bytes[0]
        std::size_t length = 0;    // how many of them hold the file's
    };

    bool Fill(Block& block, std::uint64_t position, std::size_t size);

    const ArchiveSource& m_source;
    std::array<Block, ArchiveFormat::kMaxDepth + 1> m_blocks;
};
