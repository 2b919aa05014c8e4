#include "ArchiveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "ArchiveFormat.h"
#include "ArchivePlacement.h"
#include "NativeFile.h"
#include "PackTree.h"
#include "TemporaryName.h"

namespace fs = std::filesystem;
using ArchiveFormat::kRecordSize;

namespace {

constexpr std::size_t kCopyBuffer = 1u << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason()
{
    return std::strerror(errno);
}

}  // namespace

// Size and offset are stored in 32 bits; PackFolder and SaveChangedArchive both pass the total
// through FitsPositionLimit before the first record is written.
bool PutRecord(std::FILE* out, const std::string& name, std::uint8_t type, std::uint64_t size, std::uint64_t offset,
               std::string& error)
{
    ArchiveFormat::Record record;
    record.name = name;
    record.type = type;
    record.size = static_cast<std::uint32_t>(size);
    record.offset = static_cast<std::uint32_t>(offset);
    unsigned char bytes[kRecordSize];
    ArchiveFormat::EncodeRecord(record, bytes);
    if (std::fwrite(bytes, 1, kRecordSize, out) == kRecordSize)
        return true;
    error = "Could not write the archive: " + Reason();
    return false;
}

namespace {

// Appends the `size` bytes of the open disk file `in` (`source`) to `out`.
bool CopyOpenedFile(std::FILE* in, const fs::path& source, std::uint64_t size, std::FILE* out,
                    std::vector<char>& buffer, std::string& error, const std::function<bool(std::uint64_t)>& wrote)
{
    std::uint64_t left = size;
    while (left > 0) {
        const std::size_t want = left < buffer.size() ? static_cast<std::size_t>(left) : buffer.size();
        const std::size_t got = std::fread(buffer.data(), 1, want, in);
        if (got != want) {
            error = std::ferror(in) ? "Could not read file " + ShownPath(source) + ": " + Reason()
                                    : "File changed while packing: " + ShownPath(source);
            return false;
        }
        if (std::fwrite(buffer.data(), 1, got, out) != got) {
            error = "Could not write the archive: " + Reason();
            return false;
        }
        left -= got;
        if (wrote && !wrote(got))
            return false;
    }
    // Every listing already gives the size that was scanned.
    if (std::fgetc(in) != EOF) {
        error = "File changed while packing: " + ShownPath(source);
        return false;
    }
    return true;
}

}  // namespace

bool CopyDiskFile(const fs::path& source, std::uint64_t size, std::FILE* out, std::vector<char>& buffer,
                  std::string& error, const std::function<bool(std::uint64_t)>& wrote)
{
    FilePtr in(OpenForReading(Utf8Path(source)));
    if (!in) {
        error = "Could not read file " + ShownPath(source) + ": " + Reason();
        return false;
    }
    return CopyOpenedFile(in.get(), source, size, out, buffer, error, wrote);
}

namespace {

// Where each listing and each file's data go. Listings come first, in
// depth-first order, then the data in reading order (WriteData's order).
class Layout {
public:
    explicit Layout(const PackItem& root)
    {
        m_next = 2 * kRecordSize;  // the top-level listing: the root and its end
        PlaceListings(root);
        PlaceData(root);
    }
    std::uint64_t TotalSize() const { return m_next; }
    // A folder's listing or a file's data.
    std::uint64_t PositionOf(const PackItem& item) const { return m_positions.at(&item); }

private:
    void PlaceListings(const PackItem& folder)
    {
        m_positions[&folder] = m_next;
        // One record for each item and one for the end. With three items, the first subfolder's
        // listing starts four records further on, and everything nested in it comes before the
        // next sibling's listing.
        m_next += (folder.items.size() + 1) * kRecordSize;
        for (const PackItem& item : folder.items) {
            if (item.isFolder)
                PlaceListings(item);
        }
    }
    // A folder's files are placed where the folder stands among its siblings: with items a (10
    // bytes), folder b holding c (5 bytes), and d, the files a, c and d land at 0, 10 and 15 from
    // the start of the data.
    void PlaceData(const PackItem& folder)
    {
        for (const PackItem& item : folder.items) {
            if (item.isFolder) {
                PlaceData(item);
            } else {
                m_positions[&item] = m_next;
                m_next += item.size;
            }
        }
    }

    std::uint64_t m_next = 0;
    std::unordered_map<const PackItem*, std::uint64_t> m_positions;
};

class Writer {
public:
    Writer(std::FILE* out, const Layout& layout, std::string& error) : m_out(out), m_layout(layout), m_error(error) {}

    // The top level holds a single folder record, the root, and its end; those are the two records
    // Layout reserves before the root's own listing.
    bool WriteDirectory(const PackItem& root)
    {
        return WriteRecord(root.name, ArchiveFormat::kFolder, 0, m_layout.PositionOf(root)) && WriteEnd() &&
               WriteListing(root);
    }

    // Must visit files in PlaceData's order, since each file is simply appended and its record
    // already names its position.
    bool WriteData(const PackItem& folder)
    {
        for (const PackItem& item : folder.items) {
            if (item.isFolder ? !WriteData(item) : !CopyFile(item))
                return false;
        }
        return true;
    }

private:
    bool WriteRecord(const std::string& name, std::uint8_t type, std::uint64_t size, std::uint64_t offset)
    {
        return PutRecord(m_out, name, type, size, offset, m_error);
    }
    bool WriteEnd() { return WriteRecord("", ArchiveFormat::kEnd, 0, 0); }

    bool WriteListing(const PackItem& folder)
    {
        for (const PackItem& item : folder.items) {
            if (!WriteRecord(item.name, item.isFolder ? ArchiveFormat::kFolder : ArchiveFormat::kFile, item.size,
                             m_layout.PositionOf(item)))
                return false;
        }
        if (!WriteEnd())
            return false;
        // A second pass, so that this listing is whole before a nested one begins, as
        // PlaceListings counted it.
        for (const PackItem& item : folder.items) {
            if (item.isFolder && !WriteListing(item))
                return false;
        }
        return true;
    }

    bool CopyFile(const PackItem& file)
    {
        FilePtr in(OpenScannedFile(file, m_error));
        if (!in)
            return false;
        if (m_buffer.empty())
            m_buffer.resize(kCopyBuffer);
        return CopyOpenedFile(in.get(), file.source, file.size, m_out, m_buffer, m_error, nullptr);
    }

    bool Put(const void* data, std::size_t size)
    {
        if (std::fwrite(data, 1, size, m_out) == size)
            return true;
        m_error = "Could not write the archive: " + Reason();
        return false;
    }

    std::FILE* m_out;
    const Layout& m_layout;
    std::string& m_error;
    std::vector<char> m_buffer;
};

// A new, empty temporary file beside `destination`, opened for writing, or
// null with errno set. Like any new file it gets the modes the process's
// umask leaves.
std::FILE* CreateTemporary(const fs::path& destination, std::string& temporary)
{
    // A bare file name has no parent path; its folder is the current one.
    const fs::path folder = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
    std::FILE* file = nullptr;
    std::string name;
    const int error = CreateUnderTemporaryName(Utf8Path(destination.filename()), name, [&](const std::string& next) {
        file = CreateNewFile(Utf8Path(folder / NativePath(next)));
        return file ? 0 : errno;
    });
    temporary = error == 0 ? Utf8Path(folder / NativePath(name)) : std::string();
    // The string work above may have changed errno, which the caller reads through Reason().
    errno = error;
    return file;
}

// Moves `temporary` to `destination` unless something is there already.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& destination, const std::string& shown,
                           const PlacementCalls& calls, std::string& error)
{
    const int failure = calls.place(temporary, destination);
    if (failure == 0)
        return true;
    error = failure == EEXIST ? "Archive exists already: " + shown
                              : "Could not write archive " + shown + ": " + std::strerror(failure);
    return false;
}

}  // namespace

bool NewArchivePathFree(const std::string& archivePath, std::string& error)
{
    std::error_code failure;
    // symlink_status does not follow links, so a dangling link counts as taken. A path whose
    // status cannot be read counts as free and is left for the creation of the file to judge.
    if (archivePath.empty() || fs::exists(fs::symlink_status(NativePath(archivePath), failure))) {
        error = archivePath.empty() ? "No archive name given." : "Archive exists already: " + archivePath;
        return false;
    }
    return true;
}

bool FitsPositionLimit(std::uint64_t totalSize, std::string& error)
{
    // Strictly below the limit: a total equal to it is refused already.
    if (totalSize < ArchiveFormat::kPositionLimit)
        return true;
    error = "The archive would reach 2 GiB (2^31 bytes), more than the format can address.";
    return false;
}

bool PackFolder(const std::string& sourceDir, const std::string& archivePath, std::string& error,
                const PlacementCalls& calls)
{
    if (!NewArchivePathFree(archivePath, error))
        return false;
    PackItem root;
    if (!ScanPackTree(sourceDir, root, error))
        return false;
    // Optional hook between scan and layout, null in the system's own calls.
    if (calls.scanned)
        calls.scanned();
    const Layout layout(root);
    if (!FitsPositionLimit(layout.TotalSize(), error))
        return false;

    return WriteNewArchive(
        archivePath,
        [&](std::FILE* out, std::string& writeError) {
            Writer writer(out, layout, writeError);
            return writer.WriteDirectory(root) && writer.WriteData(root);
        },
        error, calls);
}

bool WriteNewArchive(const std::string& archivePath, const std::function<bool(std::FILE*, std::string&)>& write,
                     std::string& error, const PlacementCalls& calls)
{
    const std::string& shownArchive = archivePath;
    // Callers have checked before, but a scan or layout has passed since; the placing step looks
    // out for a file that appears later still.
    if (!NewArchivePathFree(archivePath, error))
        return false;
    // Unnamed until whole where the system can; else a temporary beside the
    // archive, so that the final move stays within one file system.
    std::string temporary;
    FilePtr out(calls.createUnnamed(archivePath));
    // Remembered because the two kinds end differently: an unnamed file is linked while open, a
    // temporary is closed and then moved.
    const bool unnamed = out != nullptr;
    if (!unnamed)
        out.reset(CreateTemporary(NativePath(archivePath), temporary));
    if (!out) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        return false;
    }
    // setvbuf has to come before the stream's first read or write.
    std::setvbuf(out.get(), nullptr, _IOFBF, kCopyBuffer);

    bool written = write(out.get(), error);
    // A failing flush or close can be the first news of a write that did not
    // reach the disk. (The standard library has no way to force the data
    // onto the disk itself; the file system does so in its own time.)
    if (written && std::fflush(out.get()) != 0) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        written = false;
    }
    if (unnamed) {
        // Named while still open; closing afterwards loses nothing, as the
        // flush above handed every byte over.
        written = written && NameUnnamed(out.get(), archivePath, shownArchive, error);
        // release() hands the stream over, so FilePtr does not close it a second time. A file that
        // was given no name vanishes with this close.
        std::fclose(out.release());
        return written;
    }
    // The close happens whether or not writing succeeded; its own failure is reported only if no
    // earlier one is in error already.
    if (std::fclose(out.release()) != 0 && written) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        written = false;
    }
    // A failed write skips the move, and either failure removes the temporary. The result of the
    // removal is dropped so that error keeps the first cause.
    if (!written || !PlaceWithoutReplacing(temporary, archivePath, shownArchive, calls, error)) {
        std::error_code ignored;
        fs::remove(NativePath(temporary), ignored);
        return false;
    }
    return true;
}
