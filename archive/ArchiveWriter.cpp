#include "ArchiveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveFormat.h"
#include "PackTree.h"
#include "TextEncoding.h"

namespace fs = std::filesystem;
using ArchiveFormat::kRecordSize;

namespace {

constexpr std::size_t kCopyBuffer = 1u << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Shown(const fs::path& path)
{
    return NativeToUtf8(path.string());
}

std::string Reason()
{
    return std::strerror(errno);
}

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
        m_next += (folder.items.size() + 1) * kRecordSize;
        for (const PackItem& item : folder.items) {
            if (item.isFolder)
                PlaceListings(item);
        }
    }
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

    bool WriteDirectory(const PackItem& root)
    {
        return WriteRecord(root.name, ArchiveFormat::kFolder, 0, m_layout.PositionOf(root)) && WriteEnd() &&
               WriteListing(root);
    }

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
        ArchiveFormat::Record record;
        record.name = name;
        record.type = type;
        record.size = static_cast<std::uint32_t>(size);
        record.offset = static_cast<std::uint32_t>(offset);
        unsigned char bytes[kRecordSize];
        ArchiveFormat::EncodeRecord(record, bytes);
        return Put(bytes, kRecordSize);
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
        for (const PackItem& item : folder.items) {
            if (item.isFolder && !WriteListing(item))
                return false;
        }
        return true;
    }

    bool CopyFile(const PackItem& file)
    {
        FilePtr in(std::fopen(file.source.c_str(), "rb"));
        if (!in) {
            m_error = "Could not read file " + Shown(file.source) + ": " + Reason();
            return false;
        }
        if (!m_buffer)
            m_buffer.reset(new char[kCopyBuffer]);
        std::uint64_t left = file.size;
        while (left > 0) {
            const std::size_t want = left < kCopyBuffer ? static_cast<std::size_t>(left) : kCopyBuffer;
            const std::size_t got = std::fread(m_buffer.get(), 1, want, in.get());
            if (got != want) {
                m_error = std::ferror(in.get()) ? "Could not read file " + Shown(file.source) + ": " + Reason()
                                                : "File changed while packing: " + Shown(file.source);
                return false;
            }
            if (!Put(m_buffer.get(), got))
                return false;
            left -= got;
        }
        // Every listing already gives the size that was scanned.
        if (std::fgetc(in.get()) != EOF) {
            m_error = "File changed while packing: " + Shown(file.source);
            return false;
        }
        return true;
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
    std::unique_ptr<char[]> m_buffer;
};

// Moves `temporary` to `destination` unless something is there already.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& destination, const std::string& shown,
                           std::string& error)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // A file system without that rename: a hard link fails as well when
        // the name is taken.
        if (::link(temporary.c_str(), destination.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
    }
    error = errno == EEXIST ? "Archive exists already: " + shown : "Could not write archive " + shown + ": " + Reason();
    return false;
}

}  // namespace

bool PackFolder(const std::string& sourceDir, const std::string& archivePath, std::string& error)
{
    const std::string shownArchive = NativeToUtf8(archivePath);
    std::error_code failure;
    if (archivePath.empty() || fs::exists(fs::symlink_status(archivePath, failure))) {
        error = archivePath.empty() ? "No archive name given." : "Archive exists already: " + shownArchive;
        return false;
    }
    PackItem root;
    if (!ScanPackTree(sourceDir, root, error))
        return false;
    const Layout layout(root);
    if (layout.TotalSize() >= ArchiveFormat::kPositionLimit) {
        error = "The archive would reach 2 GiB (2^31 bytes), more than the format can address.";
        return false;
    }

    // A temporary beside the archive, so that the final move is a rename
    // within one file system.
    const fs::path destination(archivePath);
    fs::path folder = destination.parent_path();
    std::string temporary =
        (folder.empty() ? fs::path(".") : folder) / ("." + destination.filename().string() + ".XXXXXX");
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        return false;
    }
    FilePtr out(::fdopen(fd, "wb"));
    if (!out) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    std::setvbuf(out.get(), nullptr, _IOFBF, kCopyBuffer);

    Writer writer(out.get(), layout, error);
    bool written = writer.WriteDirectory(root) && writer.WriteData(root);
    if (written) {
        // mkstemp makes the file private; give it the modes of any new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (std::fflush(out.get()) != 0 || ::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) {
            error = "Could not write archive " + shownArchive + ": " + Reason();
            written = false;
        }
    }
    if (std::fclose(out.release()) != 0 && written) {
        error = "Could not write archive " + shownArchive + ": " + Reason();
        written = false;
    }
    if (!written || !PlaceWithoutReplacing(temporary, archivePath, shownArchive, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
