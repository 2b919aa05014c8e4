/*
 * Sorts the file paths of both archives and walks the two lists in step, as a merge does: the
 * smaller path exists on one side only, and equal paths form a pair whose sizes and then bytes are
 * compared. Pairs of equal size up to 64 KiB go through one WindowReader per archive, larger ones
 * through CompareContents. The first failed read ends the walk, keeping the differences found
 * until then. The differences point at the archives' own entries, so both archives must outlive
 * the result.
 */
#include "ArchiveDiff.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "ArchiveFile.h"
#include "ArchiveSource.h"

namespace {

constexpr std::size_t kComparePiece = 64 * 1024;

// Every file's path, side by side in one buffer (no allocation per file),
// and the files sorted by it.
struct SortedPaths {
    // Holds a position in `bytes` instead of a pointer, because `bytes` may move in memory while
    // paths are still being appended.
    struct Ref {
        std::uint32_t start;
        std::uint32_t length;
        const CArchiveEntry* entry;
    };
    std::string bytes;
    std::vector<Ref> refs;

    std::string_view Path(const Ref& ref) const { return std::string_view(bytes.data() + ref.start, ref.length); }
};

// Reads small files through a window of the archive read ahead: files
// compared in path order mostly lie side by side, so a million small files
// cost a few hundred reads instead of a million.
class WindowReader {
public:
    // `reader` may be null (a closed archive, which holds no file to read).
    explicit WindowReader(const ArchiveSource* reader) : m_reader(reader) {}

    // The `size` bytes at `offset`, or null when they cannot be read.
    const char* Read(std::uint64_t offset, std::size_t size)
    {
        // A piece over 256 KiB bypasses the window and leaves it as it was. Either way the
        // returned pointer lasts only until the next Read on this reader.
        if (size > kWindow / 4) {
            m_piece.resize(size);
            return m_reader && m_reader->ReadAt(m_piece.data(), size, offset) ? m_piece.data() : nullptr;
        }
        // The piece must lie wholly inside the window. With a full window from 0, 3,000 bytes at
        // 1,047,000 end at 1,050,000, past 1,048,576, so the window is read anew from 1,047,000.
        if (offset < m_start || offset + size > m_start + m_filled) {
            m_window.resize(kWindow);
            // The window ends at the archive's end; a file past it is a short read.
            const std::int64_t archiveSize = m_reader ? m_reader->Size() : 0;
            std::uint64_t wanted = kWindow;
            if (archiveSize >= 0 && offset < static_cast<std::uint64_t>(archiveSize))
                wanted = std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(archiveSize) - offset);
            if (wanted < size || !m_reader || !m_reader->ReadAt(m_window.data(), static_cast<std::size_t>(wanted), offset)) {
                // The failed read may have overwritten part of the buffer, so the old window is
                // forgotten; otherwise a later call could be served wrong bytes.
                m_filled = 0;
                return nullptr;
            }
            m_start = offset;
            m_filled = static_cast<std::size_t>(wanted);
        }
        return m_window.data() + (offset - m_start);
    }

private:
    static constexpr std::size_t kWindow = 1024 * 1024;
    const ArchiveSource* m_reader;
    std::vector<char> m_window, m_piece;
    std::uint64_t m_start = 0;
    std::size_t m_filled = 0;
};

// Climbs to the top-level folder before appending anything, so names come out from the top down.
// Each ends in '/', so a file name can follow directly, and a null folder adds nothing.
void AppendFolderPath(std::string& out, const CArchiveFolder* folder)
{
    if (!folder)
        return;
    AppendFolderPath(out, folder->m_pParent);
    out.append(folder->NameBytes());
    out += '/';
}

// A folder's path is built once for the files of one listing, which follow
// each other.
SortedPaths SortPaths(const CArchiveFile& archive)
{
    SortedPaths paths;
    paths.refs.reserve(archive.GetEntries().size());
    const CArchiveFolder* lastFolder = nullptr;
    std::string folderPath;
    bool first = true;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (entry.GetFolder() != lastFolder || first) {
            lastFolder = entry.GetFolder();
            folderPath.clear();
            AppendFolderPath(folderPath, lastFolder);
            first = false;
        }
        const auto start = static_cast<std::uint32_t>(paths.bytes.size());
        paths.bytes.append(folderPath).append(entry.NameBytes());
        paths.refs.push_back({start, static_cast<std::uint32_t>(paths.bytes.size() - start), &entry});
    }
    // Stable, so files with the same path keep their reading order, on which the pairing of
    // duplicates rests. Bytes compare as unsigned values, so those above 127 sort after ASCII.
    std::stable_sort(paths.refs.begin(), paths.refs.end(),
                     [&paths](const SortedPaths::Ref& a, const SortedPaths::Ref& b) {
                         return paths.Path(a) < paths.Path(b);
                     });
    return paths;
}

}  // namespace

std::string EntryPath(const CArchiveEntry& entry)
{
    std::string path;
    AppendFolderPath(path, entry.GetFolder());
    return path.append(entry.NameBytes());
}

ContentComparison CompareContents(const ArchiveSource& oldReader, std::uint64_t oldOffset,
                                  const ArchiveSource& newReader, std::uint64_t newOffset, std::uint64_t size)
{
    if (size == 0)
        return ContentComparison::Same;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kComparePiece, size));
    const std::unique_ptr<char[]> oldBytes(new char[piece]);
    const std::unique_ptr<char[]> newBytes(new char[piece]);
    for (std::uint64_t done = 0; done < size;) {
        // 150,000 bytes go as 65,536, 65,536 and 18,928.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(piece, size - done));
        if (!oldReader.ReadAt(oldBytes.get(), count, oldOffset + done))
            return ContentComparison::OldReadFailed;
        if (!newReader.ReadAt(newBytes.get(), count, newOffset + done))
            return ContentComparison::NewReadFailed;
        if (std::memcmp(oldBytes.get(), newBytes.get(), count) != 0)
            return ContentComparison::Different;
        done += count;
    }
    return ContentComparison::Same;
}

ArchiveDiff CompareArchives(const CArchiveFile& oldArchive, const CArchiveFile& newArchive)
{
    ArchiveDiff diff;
    const SortedPaths oldPaths = SortPaths(oldArchive);
    const SortedPaths newPaths = SortPaths(newArchive);
    const ArchiveSource* oldReader = oldArchive.GetSource().get();
    const ArchiveSource* newReader = newArchive.GetSource().get();
    WindowReader oldWindow(oldReader), newWindow(newReader);
    std::size_t o = 0, n = 0;
    const std::size_t oldCount = oldPaths.refs.size(), newCount = newPaths.refs.size();
    while (o < oldCount || n < newCount) {
        // An exhausted side gives an empty view, which would sort first; the index tests below
        // therefore come before the comparisons.
        const std::string_view oldPath = o < oldCount ? oldPaths.Path(oldPaths.refs[o]) : std::string_view();
        const std::string_view newPath = n < newCount ? newPaths.Path(newPaths.refs[n]) : std::string_view();
        // Old A, C against new B, C: A is removed, B is added, then C meets C. When the new list
        // is used up, the loop condition guarantees that an old file is left.
        if (n == newCount || (o < oldCount && oldPath < newPath)) {
            diff.differences.push_back(
                {ArchiveDifference::Kind::Removed, std::string(oldPath), oldPaths.refs[o].entry, nullptr});
            ++o;
            continue;
        }
        if (o == oldCount || newPath < oldPath) {
            diff.differences.push_back(
                {ArchiveDifference::Kind::Added, std::string(newPath), nullptr, newPaths.refs[n].entry});
            ++n;
            continue;
        }
        const CArchiveEntry& oldEntry = *oldPaths.refs[o].entry;
        const CArchiveEntry& newEntry = *newPaths.refs[n].entry;
        // Stays so when the sizes differ, without reading a byte.
        ContentComparison comparison = ContentComparison::Different;
        if (oldEntry.GetSize() == newEntry.GetSize() && oldEntry.GetSize() <= kComparePiece) {
            const char* oldBytes = oldWindow.Read(oldEntry.GetOffset(), oldEntry.GetSize());
            // Each archive has its own window, so this read leaves `oldBytes` valid.
            const char* newBytes = oldBytes ? newWindow.Read(newEntry.GetOffset(), newEntry.GetSize()) : nullptr;
            comparison = !oldBytes                                                  ? ContentComparison::OldReadFailed
                         : !newBytes                                                ? ContentComparison::NewReadFailed
                         : std::memcmp(oldBytes, newBytes, oldEntry.GetSize()) == 0 ? ContentComparison::Same
                                                                                    : ContentComparison::Different;
        } else if (oldEntry.GetSize() == newEntry.GetSize()) {
            comparison =
                CompareContents(*oldReader, oldEntry.GetOffset(), *newReader, newEntry.GetOffset(), oldEntry.GetSize());
        }
        if (comparison == ContentComparison::OldReadFailed || comparison == ContentComparison::NewReadFailed) {
            diff.readFailed = true;
            diff.failedInNew = comparison == ContentComparison::NewReadFailed;
            diff.failedPath = std::string(oldPath);
            return diff;
        }
        if (comparison == ContentComparison::Different)
            diff.differences.push_back({ArchiveDifference::Kind::Changed, std::string(newPath), &oldEntry, &newEntry});
        // Both advance, so a path held twice by the old archive and once by the new gives one pair
        // and then one removed file.
        ++o;
        ++n;
    }
    return diff;
}
