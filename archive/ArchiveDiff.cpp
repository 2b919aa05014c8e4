#include "ArchiveDiff.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ArchiveFile.h"
#include "ArchiveReader.h"

namespace {

constexpr std::size_t kComparePiece = 64 * 1024;

struct PathOfEntry {
    std::string path;
    const CArchiveEntry* entry;
};

void AppendFolderPath(std::string& out, const CArchiveFolder* folder)
{
    if (!folder)
        return;
    AppendFolderPath(out, folder->m_pParent);
    out.append(folder->NameBytes());
    out += '/';
}

// Every file's path, sorted; a folder's path is built once for the files of
// one listing, which follow each other.
std::vector<PathOfEntry> SortedPaths(const CArchiveFile& archive)
{
    std::vector<PathOfEntry> paths;
    paths.reserve(archive.GetEntries().size());
    const CArchiveFolder* lastFolder = nullptr;
    std::string folderPath;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (entry.GetFolder() != lastFolder || paths.empty()) {
            lastFolder = entry.GetFolder();
            folderPath.clear();
            AppendFolderPath(folderPath, lastFolder);
        }
        std::string path;
        path.reserve(folderPath.size() + entry.NameBytes().size());
        path.append(folderPath).append(entry.NameBytes());
        paths.push_back({std::move(path), &entry});
    }
    std::stable_sort(paths.begin(), paths.end(),
                     [](const PathOfEntry& a, const PathOfEntry& b) { return a.path < b.path; });
    return paths;
}

}  // namespace

std::string EntryPath(const CArchiveEntry& entry)
{
    std::string path;
    AppendFolderPath(path, entry.GetFolder());
    return path.append(entry.NameBytes());
}

ContentComparison CompareContents(const ArchiveReader& oldReader, std::uint64_t oldOffset,
                                  const ArchiveReader& newReader, std::uint64_t newOffset, std::uint64_t size)
{
    if (size == 0)
        return ContentComparison::Same;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kComparePiece, size));
    const std::unique_ptr<char[]> oldBytes(new char[piece]);
    const std::unique_ptr<char[]> newBytes(new char[piece]);
    for (std::uint64_t done = 0; done < size;) {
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
    std::vector<PathOfEntry> oldPaths = SortedPaths(oldArchive);
    std::vector<PathOfEntry> newPaths = SortedPaths(newArchive);
    const ArchiveReader oldReader(oldArchive.GetStream());
    const ArchiveReader newReader(newArchive.GetStream());
    std::size_t o = 0, n = 0;
    while (o < oldPaths.size() || n < newPaths.size()) {
        if (n == newPaths.size() || (o < oldPaths.size() && oldPaths[o].path < newPaths[n].path)) {
            diff.differences.push_back(
                {ArchiveDifference::Kind::Removed, std::move(oldPaths[o].path), oldPaths[o].entry, nullptr});
            ++o;
            continue;
        }
        if (o == oldPaths.size() || newPaths[n].path < oldPaths[o].path) {
            diff.differences.push_back(
                {ArchiveDifference::Kind::Added, std::move(newPaths[n].path), nullptr, newPaths[n].entry});
            ++n;
            continue;
        }
        const CArchiveEntry& oldEntry = *oldPaths[o].entry;
        const CArchiveEntry& newEntry = *newPaths[n].entry;
        ContentComparison comparison = ContentComparison::Different;
        if (oldEntry.GetSize() == newEntry.GetSize())
            comparison =
                CompareContents(oldReader, oldEntry.GetOffset(), newReader, newEntry.GetOffset(), oldEntry.GetSize());
        if (comparison == ContentComparison::OldReadFailed || comparison == ContentComparison::NewReadFailed) {
            diff.readFailed = true;
            diff.failedInNew = comparison == ContentComparison::NewReadFailed;
            diff.failedPath = std::move(oldPaths[o].path);
            return diff;
        }
        if (comparison == ContentComparison::Different)
            diff.differences.push_back(
                {ArchiveDifference::Kind::Changed, std::move(newPaths[n].path), &oldEntry, &newEntry});
        ++o;
        ++n;
    }
    return diff;
}
