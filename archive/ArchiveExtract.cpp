// Copying file data out of the archive: CArchiveFile::ExtractTo and
// CArchiveFile::ExtractFileByName.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "ArchiveFile.h"
#include "DestinationFile.h"
#include "Extraction.h"
#include "ExtractionIndex.h"
#include "Message.h"
#include "TextEncoding.h"

namespace {

// Files up to this size pass through one buffer of their own size, in one
// read and one write. Larger ones go in chunks of kChunk bytes, so that an
// entry of some hundred megabytes does not need that much memory at once.
constexpr std::uint64_t kWholeFileLimit = 64u << 20;
constexpr std::size_t kChunk = 8u << 20;

// Reads the next `size` bytes of the archive's stream; false at a short read
// or error. The stream's buffer (64 KiB, set at the load) serves the many
// small files that lie one after the other in reading order, so a folder of
// them costs a few reads of the disk; a large read goes past the buffer.
bool ReadNext(std::FILE* archive, char* buffer, std::size_t size)
{
    return size == 0 || std::fread(buffer, 1, size, archive) == size;
}

// Positions the archive's stream at `offset` (below 2^31, so a long holds it).
// Files written one after the other lie one after the other: then the stream
// stands there already, and asking costs nothing, while a seek, even within
// the buffer, costs a system call on some C libraries.
bool SeekTo(std::FILE* archive, std::uint32_t offset)
{
    std::clearerr(archive);  // a short read before must not end this one (a seek would clear it too)
    return std::ftell(archive) == static_cast<long>(offset) ||
           std::fseek(archive, static_cast<long>(offset), SEEK_SET) == 0;
}

enum class CopyResult { Done, CannotCreate, CannotRead, CannotWrite, NoMemory };

std::unique_ptr<char[]> Allocate(std::size_t size)
{
    return std::unique_ptr<char[]>(new (std::nothrow) char[size == 0 ? 1 : size]);
}

CopyResult CopyWhole(std::FILE* archive, const std::string& destination, std::uint32_t size, std::uint32_t offset)
{
    // Read first: when the archive falls short, no file is touched at all.
    const auto buffer = Allocate(size);
    if (!buffer)
        return CopyResult::NoMemory;
    if (!SeekTo(archive, offset) || !ReadNext(archive, buffer.get(), size))
        return CopyResult::CannotRead;
    DestinationFile out;
    if (!out.Create(destination))
        return CopyResult::CannotCreate;
    if (!out.Write(buffer.get(), size) || !out.Commit())
        return CopyResult::CannotWrite;
    return CopyResult::Done;
}

CopyResult CopyInChunks(std::FILE* archive, const std::string& destination, std::uint32_t size, std::uint32_t offset)
{
    const auto buffer = Allocate(kChunk);
    if (!buffer)
        return CopyResult::NoMemory;
    DestinationFile out;
    if (!out.Create(destination))
        return CopyResult::CannotCreate;
    // One seek, then the chunks follow each other: no position beyond the
    // entry's offset ever has to fit in a long.
    if (!SeekTo(archive, offset))
        return CopyResult::CannotRead;
    std::uint64_t done = 0;
    while (done < size) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - done));
        if (!ReadNext(archive, buffer.get(), chunk))
            return CopyResult::CannotRead;  // `out` removes what was written
        if (!out.Write(buffer.get(), chunk))
            return CopyResult::CannotWrite;
        done += chunk;
    }
    return out.Commit() ? CopyResult::Done : CopyResult::CannotWrite;
}

}  // namespace

void CArchiveFile::ExtractTo(const std::string& destination, std::uint32_t size, std::uint32_t offset)
{
    const std::string shownName = Cp1252ToUtf8(destination);
    if (!IsSingleComponentName(destination)) {
        AfxMessageBox("Could not create file " + shownName);
        return;
    }
    // An entry that claims more bytes than the archive holds is found out
    // before anything is allocated or created (where the size is known; else
    // the short read finds it, and still nothing new is left behind).
    if (!m_pFile) {
        AfxMessageBox("Could not read file " + shownName);
        return;
    }
    const std::int64_t archiveSize = GetExtractionIndex(*this).ArchiveSize();
    if (archiveSize >= 0 && std::uint64_t(offset) + size > static_cast<std::uint64_t>(archiveSize)) {
        AfxMessageBox("Could not read file " + shownName);
        return;
    }

    const std::string nativeName = ArchiveNameToNative(destination);
    const CopyResult result = size <= kWholeFileLimit ? CopyWhole(m_pFile, nativeName, size, offset)
                                                      : CopyInChunks(m_pFile, nativeName, size, offset);
    switch (result) {
    case CopyResult::Done:
        break;
    case CopyResult::CannotCreate:
        AfxMessageBox("Could not create file " + shownName);
        break;
    case CopyResult::CannotRead:
        AfxMessageBox("Could not read file " + shownName);
        break;
    case CopyResult::CannotWrite:
        AfxMessageBox("Could not write file " + shownName);
        break;
    case CopyResult::NoMemory:
        AfxMessageBox("Not enough memory for file " + shownName);
        break;
    }
}

void CArchiveFile::ExtractFileByName(const std::string& name)
{
    const std::int64_t position = GetExtractionIndex(*this).FirstFileNamed(name);
    if (position < 0) {
        AfxMessageBox("Could not find file " + Cp1252ToUtf8(name) + ".");
        return;
    }
    const CArchiveEntry& entry = m_entries[static_cast<std::size_t>(position)];
    ExtractTo(entry.GetName(), entry.m_size, entry.m_offset);
}
