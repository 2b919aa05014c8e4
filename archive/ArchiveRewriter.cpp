#include "ArchiveRewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "ArchiveFile.h"
#include "ArchiveFormat.h"
#include "ArchiveSource.h"
#include "ChangeSet.h"
#include "NativeFile.h"
#include "TextEncoding.h"

using ArchiveFormat::kRecordSize;

namespace {

constexpr std::size_t kRunBuffer = 1u << 20;

// Where each live listing and each live file's data go.
class NewLayout {
public:
    // Listings are placed before data because the first data byte goes where the last listing
    // ends, and that is known only once every live folder has been counted.
    explicit NewLayout(const ChangeNode& top)
    {
        m_next = 0;
        PlaceListings(top);
        PlaceData(top);
    }
    std::uint64_t TotalSize() const { return m_next; }
    std::uint64_t PositionOf(const ChangeNode& node) const { return m_positions.at(&node); }
    // The live files in the order their data follow each other.
    const std::vector<const ChangeNode*>& DataOrder() const { return m_dataOrder; }

private:
    // Must count just the nodes WriteDirectory writes records for, or the positions after this
    // listing are off by whole records.
    static std::size_t LiveItems(const std::vector<ChangeNode*>& nodes)
    {
        return static_cast<std::size_t>(
            std::count_if(nodes.begin(), nodes.end(), [](const ChangeNode* node) { return node->live; }));
    }
    void PlaceListings(const ChangeNode& folder)
    {
        m_positions[&folder] = m_next;
        // One more record closes the listing: two live files, one live folder and one dead file
        // take 2 + 1 + 1 = 4 records. Subfolder listings follow after the whole of this one, each
        // with its own subtree before its next sibling.
        m_next += (LiveItems(folder.files) + LiveItems(folder.folders) + 1) * kRecordSize;
        for (const ChangeNode* sub : folder.folders) {
            if (sub->live)
                PlaceListings(*sub);
        }
    }
    void GatherFiles(const ChangeNode& folder)
    {
        for (const ChangeNode* file : folder.files) {
            if (file->live)
                m_dataOrder.push_back(file);
        }
        for (const ChangeNode* sub : folder.folders) {
            if (sub->live)
                GatherFiles(*sub);
        }
    }
    // The archive's data in the order they lie in the archive, so that
    // untouched files make long runs read front to back; then the files
    // from disk, in reading order.
    void PlaceData(const ChangeNode& top)
    {
        GatherFiles(top);
        // Entries from the archive come first by rising offset, and two disk files compare equal,
        // so the stable sort leaves them in the order gathered: offset 900, disk A, offset 100,
        // disk B become 100, 900, A, B.
        std::stable_sort(m_dataOrder.begin(), m_dataOrder.end(), [](const ChangeNode* a, const ChangeNode* b) {
            const CArchiveEntry* x = a->data.entry;
            const CArchiveEntry* y = b->data.entry;
            return x && (!y || x->GetOffset() < y->GetOffset());
        });
        for (const ChangeNode* file : m_dataOrder) {
            m_positions[file] = m_next;
            m_next += file->data.size;
        }
    }

    std::uint64_t m_next = 0;
    std::unordered_map<const ChangeNode*, std::uint64_t> m_positions;
    std::vector<const ChangeNode*> m_dataOrder;
};

// The archive's data a file of the tree needs but the archive does not hold
// (a damaged record): the first such file, or null.
const ChangeNode* DataBeyondEnd(const ChangeNode& folder, std::uint64_t archiveSize)
{
    for (const ChangeNode* file : folder.files) {
        const CArchiveEntry* entry = file->data.entry;
        // The sum is taken in 64 bits, so a large offset plus a size cannot wrap round and pass.
        // In an archive of 1000 bytes, 900 + 100 is accepted and 900 + 200 is returned as damaged.
        // Files from disk have no entry and are passed over.
        if (file->live && entry && std::uint64_t(entry->GetOffset()) + entry->GetSize() > archiveSize)
            return file;
    }
    for (const ChangeNode* sub : folder.folders) {
        if (const ChangeNode* beyond = sub->live ? DataBeyondEnd(*sub, archiveSize) : nullptr)
            return beyond;
    }
    return nullptr;
}

class Rewriter {
public:
    Rewriter(const CArchiveFile& archive, const NewLayout& layout, const SaveControl& control, std::FILE* out,
             std::string& error)
        : m_archive(archive),
          m_source(archive.GetSource()),
          m_layout(layout),
          m_control(control),
          m_out(out),
          m_error(error)
    {}

    bool WriteDirectory(const ChangeNode& folder)
    {
        for (const ChangeNode* file : folder.files) {
            if (file->live &&
                !WriteRecord(file->name, ArchiveFormat::kFile, file->data.size, m_layout.PositionOf(*file)))
                return false;
        }
        for (const ChangeNode* sub : folder.folders) {
            if (sub->live && !WriteRecord(sub->name, ArchiveFormat::kFolder, 0, m_layout.PositionOf(*sub)))
                return false;
        }
        if (!WriteRecord("", ArchiveFormat::kEnd, 0, 0) || !Wrote(0))
            return false;
        for (const ChangeNode* sub : folder.folders) {
            if (sub->live && !WriteDirectory(*sub))
                return false;
        }
        return true;
    }

    // Every live file's data, in the layout's order; archive data that lie
    // side by side are gathered into one run.
    bool WriteData()
    {
        for (const ChangeNode* file : m_layout.DataOrder()) {
            const ChangeData& data = file->data;
            if (data.entry && data.entry->GetOffset() == m_runStart + m_runSize) {
                m_runSize += data.size;
                continue;
            }
            if (!FlushRun())
                return false;
            if (data.entry) {
                m_runStart = data.entry->GetOffset();
                m_runSize = data.size;
            } else {
                if (m_buffer.empty())
                    m_buffer.resize(kRunBuffer);
                if (!CopyDiskFile(data.source, data.size, m_out, m_buffer, m_error,
                                  [this](std::uint64_t piece) { return Wrote(piece); }))
                    return false;
            }
        }
        return FlushRun();
    }

private:
    bool FlushRun()
    {
        const bool copied = CopyRun(m_runStart, m_runSize);
        // An empty run copies nothing, so the flush at the very start or after a disk file does no
        // work.
        m_runStart = m_runSize = 0;
        return copied;
    }

    // Counts `piece` more bytes as written, tells the caller and looks
    // whether it cancelled. Records count as they are put; they are told
    // once a listing ends.
    bool Wrote(std::uint64_t piece)
    {
        m_written += piece;
        if (m_control.progress)
            m_control.progress(m_written, m_layout.TotalSize());
        if (m_control.cancel && m_control.cancel->load()) {
            m_error = kSaveCancelled;
            return false;
        }
        return true;
    }

    bool WriteRecord(const std::string& name, std::uint8_t type, std::uint64_t size, std::uint64_t offset)
    {
        m_written += kRecordSize;
        return PutRecord(m_out, name, type, size, offset, m_error);
    }

    bool Put(const void* data, std::size_t size)
    {
        if (std::fwrite(data, 1, size, m_out) == size)
            return true;
        m_error = "Could not write the archive: " + std::string(std::strerror(errno));
        return false;
    }

    bool CopyRun(std::uint64_t from, std::uint64_t size)
    {
        // The kernel copies (or shares the blocks) without the bytes passing
        // through here. The stream's buffer goes first, so the descriptor's
        // position is where the run belongs.
        if (m_copyRange && size > 0) {
            if (std::fflush(m_out) != 0) {
                m_error = "Could not write the archive: " + std::string(std::strerror(errno));
                return false;
            }
            // Pieces of 1 MiB, so that progress and Cancel come often.
            while (size > 0 && m_source) {
                const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, kRunBuffer));
                const std::int64_t got = m_source->CopyRangeTo(DescriptorOf(m_out), from, piece);
                if (got > 0) {
                    size -= static_cast<std::uint64_t>(got);
                    from += static_cast<std::uint64_t>(got);
                    if (!Wrote(static_cast<std::uint64_t>(got)))
                        return false;
                    continue;
                }
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                                errno == EBADF || errno == EPERM)) {
                    m_copyRange = false;  // this pair of file systems cannot: the buffer from here on
                    break;
                }
                if (got == 0)
                    return ReadFailed();
                m_error = "Could not write the archive: " + std::string(std::strerror(errno));
                return false;
            }
        }
        if (size > 0 && m_buffer.empty())
            m_buffer.resize(kRunBuffer);
        while (size > 0) {
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_buffer.size()));
            if (!m_source || !m_source->ReadAt(m_buffer.data(), piece, from))
                return ReadFailed();
            if (!Put(m_buffer.data(), piece) || !Wrote(piece))
                return false;
            from += piece;
            size -= piece;
        }
        return true;
    }

    bool ReadFailed()
    {
        m_error = "Could not read the archive " + m_archive.GetArchivePath() + ": " +
                  (errno ? std::strerror(errno) : "it ended early");
        return false;
    }

    const CArchiveFile& m_archive;
    const std::shared_ptr<const ArchiveSource> m_source;  // null for a closed archive
    const NewLayout& m_layout;
    const SaveControl& m_control;
    std::FILE* m_out;
    std::string& m_error;
    std::vector<char> m_buffer;
    std::uint64_t m_runStart = 0;
    std::uint64_t m_runSize = 0;
    std::uint64_t m_written = 0;
    // Cleared for good at the first refusal, so later runs neither flush early nor try again.
    bool m_copyRange = true;
};

}  // namespace

bool SaveChangedArchive(const ChangeSet& changes, const std::string& archivePath, std::string& error, bool force,
                        const PlacementCalls& calls, const SaveControl& control)
{
    const CArchiveFile& archive = changes.Archive();
    if (!NewArchivePathFree(archivePath, error))
        return false;
    if (!archive.IsOpen()) {
        error = "The archive is not open.";
        return false;
    }
    if (!force && !archive.GetLoadReport().ReadWhole()) {
        error = "The archive was not read whole: saving it would keep only what was read.";
        return false;
    }
    const NewLayout layout(changes.Top());
    if (!FitsPositionLimit(layout.TotalSize(), error))
        return false;
    const std::int64_t archiveSize = archive.GetSource() ? archive.GetSource()->Size() : -1;
    if (const ChangeNode* beyond = DataBeyondEnd(changes.Top(), archiveSize < 0 ? 0 : std::uint64_t(archiveSize))) {
        error = "The archive ends inside the data of " + Cp1252ToUtf8(beyond->name) + ".";
        return false;
    }
    return WriteNewArchive(
        archivePath,
        [&](std::FILE* out, std::string& writeError) {
            Rewriter rewriter(archive, layout, control, out, writeError);
            return rewriter.WriteDirectory(changes.Top()) && rewriter.WriteData();
        },
        error, calls);
}
