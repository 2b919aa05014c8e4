// Copying file data out of the archive: CArchiveFile::ExtractTo and
// CArchiveFile::ExtractFileByName.
#include <cerrno>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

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

// Reads exactly `size` bytes at `offset`; false at a short read or error.
// pread leaves the stream's own position and buffer alone, and reads no more
// than asked (a buffered stream would read ahead for each small file).
bool ReadAt(int fd, char* buffer, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

enum class CopyResult { Done, CannotCreate, CannotRead, CannotWrite, NoMemory };

std::unique_ptr<char[]> Allocate(std::size_t size)
{
    return std::unique_ptr<char[]>(new (std::nothrow) char[size == 0 ? 1 : size]);
}

CopyResult CopyWhole(int archive, const std::string& destination, std::uint32_t size, std::uint32_t offset)
{
    // Read first: when the archive falls short, no file is touched at all.
    const auto buffer = Allocate(size);
    if (!buffer)
        return CopyResult::NoMemory;
    if (!ReadAt(archive, buffer.get(), size, offset))
        return CopyResult::CannotRead;
    DestinationFile out;
    if (!out.Create(destination))
        return CopyResult::CannotCreate;
    if (!out.Write(buffer.get(), size) || !out.Commit())
        return CopyResult::CannotWrite;
    return CopyResult::Done;
}

CopyResult CopyInChunks(int archive, const std::string& destination, std::uint32_t size, std::uint32_t offset)
{
    const auto buffer = Allocate(kChunk);
    if (!buffer)
        return CopyResult::NoMemory;
    DestinationFile out;
    if (!out.Create(destination))
        return CopyResult::CannotCreate;
    std::uint64_t done = 0;
    while (done < size) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - done));
        if (!ReadAt(archive, buffer.get(), chunk, offset + done))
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
    // before anything is allocated or created.
    struct stat archiveStatus;
    const int archive = m_pFile ? ::fileno(m_pFile) : -1;
    if (archive < 0 || ::fstat(archive, &archiveStatus) != 0 ||
        std::uint64_t(offset) + size > static_cast<std::uint64_t>(archiveStatus.st_size)) {
        AfxMessageBox("Could not read file " + shownName);
        return;
    }

    const std::string nativeName = ArchiveNameToNative(destination);
    const CopyResult result = size <= kWholeFileLimit ? CopyWhole(archive, nativeName, size, offset)
                                                      : CopyInChunks(archive, nativeName, size, offset);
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
    ExtractTo(entry.m_strName, entry.m_size, entry.m_offset);
}
