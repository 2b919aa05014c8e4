#pragma once
// Compares two archives file by file: which files only the new one holds
// (added), which only the old one (removed), and which both hold with other
// bytes (changed). A file is known by its path, the folder names from the
// top-level folder down and its name joined by '/' (VAULT/ART/SKY.TGA), byte
// for byte: names that differ only in case are two files, as the archive
// holds them. Where one path comes several times in an archive, the first
// of the old one pairs with the first of the new one, and so on.
//
// Bytes are compared by size first, then content, read by position through
// two bounded buffers (CompareContents): where a file lies in its archive
// does not matter.
//
// Costs: one sort of each archive's files by path (8 bytes per file, and
// each folder's path once; a path is written out only for a difference), plus reading
// both copies of each file of the same size, up to the first difference.
// Reads the archives' streams by position only, so other readers may read
// them at the same time. Shows nothing.
#include <cstdint>
#include <string>
#include <vector>

class ArchiveSource;
class CArchiveEntry;
class CArchiveFile;

struct ArchiveDifference {
    enum class Kind : std::uint8_t { Added, Removed, Changed };
    Kind kind = Kind::Changed;
    std::string path;                         // Windows-1252, folders and name joined by '/'
    const CArchiveEntry* oldEntry = nullptr;  // null when added
    const CArchiveEntry* newEntry = nullptr;  // null when removed
};

struct ArchiveDiff {
    // Sorted by path (byte order); of one path, in the archives' order.
    std::vector<ArchiveDifference> differences;
    // A file whose bytes could not be read (the archive ends inside them):
    // its path, and which archive; the comparison ends there.
    bool readFailed = false;
    bool failedInNew = false;
    std::string failedPath;
};

// Compares `oldArchive` with `newArchive`, both open.
ArchiveDiff CompareArchives(const CArchiveFile& oldArchive, const CArchiveFile& newArchive);

// The path of `entry` as CompareArchives gives it.
std::string EntryPath(const CArchiveEntry& entry);

enum class ContentComparison : std::uint8_t { Same, Different, OldReadFailed, NewReadFailed };

// Compares `size` bytes at `oldOffset` of `oldReader` with those at
// `newOffset` of `newReader`, 64 KiB at a time.
ContentComparison CompareContents(const ArchiveSource& oldReader, std::uint64_t oldOffset,
                                  const ArchiveSource& newReader, std::uint64_t newOffset, std::uint64_t size);
