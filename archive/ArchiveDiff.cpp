#include "ArchiveDiff.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "ArchiveFile.h"
#include "ArchiveSource.h"

namespace {

constexpr std::size_t kComparePiece = 64 * 1024;

// Every file in path order without writing its path out: each folder's
// path once, and per file a key of 8 bytes (its place in the entries and
// its folder's path), compared as the folder path followed by the name.
// A million files cost 8 MB here instead of a string each.
struct SortedPaths {
    struct Ref {
        std::uint32_t entry;   // position in the archive's entries
        std::uint32_t folder;  // index into folderPaths
    };
    const std::pmr::deque<CArchiveEntry>* entries = nullptr;
    std::vector<std::string> folderPaths;  // "VAULT/ART/", "" for the top-level listing
    std::vector<Ref> refs;

    const CArchiveEntry& Entry(const Ref& ref) const { return (*entries)[ref.entry]; }
    std::string FullPath(const Ref& ref) const
    {
        return std::string(folderPaths[ref.folder]).append(Entry(ref).NameBytes());
    }
    // The byte order of the two full paths.
    int Compare(const Ref& a, const Ref& b) const { return ComparePaths(*this, a, *this, b); }

    static int ComparePaths(const SortedPaths& left, const Ref& a, const SortedPaths& right, const Ref& b)
    {
        const std::string_view folderA = left.folderPaths[a.folder], folderB = right.folderPaths[b.folder];
        const std::string_view nameA = left.Entry(a).NameBytes(), nameB = right.Entry(b).NameBytes();
        if (&left == &right && a.folder == b.folder)
            return nameA.compare(nameB);
        return CompareJoined(folderA, nameA, folderB, nameB);
    }

    // Compares a1 + a2 with b1 + b2 byte by byte, as std::string_view does.
    static int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2)
    {
        while (true) {
            if (a1.empty()) {
                a1 = a2;
                a2 = std::string_view();
            }
            if (b1.empty()) {
                b1 = b2;
                b2 = std::string_view();
            }
            if (a1.empty() || b1.empty())
                return a1.empty() ? (b1.empty() ? 0 : -1) : 1;
            const std::size_t common = std::min(a1.size(), b1.size());
            if (const int byBytes = a1.substr(0, common).compare(b1.substr(0, common)); byBytes != 0)
                return byBytes;
            a1.remove_prefix(common);
            b1.remove_prefix(common);
        }
    }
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
// each other; a folder met again keeps its first index.
SortedPaths SortPaths(const CArchiveFile& archive)
{
    SortedPaths paths;
    paths.entries = &archive.GetEntries();
    paths.refs.reserve(archive.GetEntries().size());
    std::unordered_map<const CArchiveFolder*, std::uint32_t> folderIndex;
    const CArchiveFolder* lastFolder = nullptr;
    std::uint32_t lastIndex = 0;
    std::uint32_t position = 0;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (entry.GetFolder() != lastFolder || paths.folderPaths.empty()) {
            lastFolder = entry.GetFolder();
            const auto [place, added] =
                folderIndex.emplace(lastFolder, static_cast<std::uint32_t>(paths.folderPaths.size()));
            if (added) {
                std::string folderPath;
                AppendFolderPath(folderPath, lastFolder);
                paths.folderPaths.push_back(std::move(folderPath));
            }
            lastIndex = place->second;
        }
        paths.refs.push_back({position++, lastIndex});
    }
    // Files of one path keep their reading order: the first of the old
    // archive pairs with the first of the new one.
    std::sort(paths.refs.begin(), paths.refs.end(), [&paths](const SortedPaths::Ref& a, const SortedPaths::Ref& b) {
        const int byPath = paths.Compare(a, b);
        return byPath != 0 ? byPath < 0 : a.entry < b.entry;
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
        const int order = o == oldCount ? 1
                          : n == newCount
                              ? -1
                              : SortedPaths::ComparePaths(oldPaths, oldPaths.refs[o], newPaths, newPaths.refs[n]);
        if (order < 0) {
            diff.differences.push_back({ArchiveDifference::Kind::Removed, oldPaths.FullPath(oldPaths.refs[o]),
                                        &oldPaths.Entry(oldPaths.refs[o]), nullptr});
            ++o;
            continue;
        }
        if (order > 0) {
            diff.differences.push_back({ArchiveDifference::Kind::Added, newPaths.FullPath(newPaths.refs[n]), nullptr,
                                        &newPaths.Entry(newPaths.refs[n])});
            ++n;
            continue;
        }
        const CArchiveEntry& oldEntry = oldPaths.Entry(oldPaths.refs[o]);
        const CArchiveEntry& newEntry = newPaths.Entry(newPaths.refs[n]);
        ContentComparison comparison = ContentComparison::Different;
        if (oldEntry.GetSize() == newEntry.GetSize() && oldEntry.GetSize() <= kComparePiece) {
            const char* oldBytes = oldWindow.Read(oldEntry.GetOffset(), oldEntry.GetSize());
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
            diff.failedPath = oldPaths.FullPath(oldPaths.refs[o]);
            return diff;
        }
        if (comparison == ContentComparison::Different)
            diff.differences.push_back(
                {ArchiveDifference::Kind::Changed, newPaths.FullPath(newPaths.refs[n]), &oldEntry, &newEntry});
        ++o;
        ++n;
    }
    return diff;
}
