#include "ArchiveFile.h"

#include <algorithm>

#include "ArchiveFormat.h"
#include "NativeFile.h"
#include "RecordReader.h"
#include "RecordsRead.h"

CArchiveFile::CArchiveFile(const std::string& path) : CArchiveFile(ArchiveSource::Open(path), path) {}

CArchiveFile::CArchiveFile(ArchiveSource::Opened opened, const std::string& path)
    : CArchiveFile(std::move(opened.source), path, opened.error)
{}

CArchiveFile::CArchiveFile(std::shared_ptr<ArchiveSource> source, const std::string& path, const std::string& openError)
    : m_strArchivePath(path), m_source(std::move(source))
{
    // Only a regular file can be an archive (ArchiveSource refuses the rest):
    // a directory or a device would read as garbage, and a pipe could block.
    if (!m_source) {
        m_report.openError = openError;
        m_strArchivePath.clear();
        return;
    }
    Load();
    m_folderIndex.Build(m_pRoot, m_folders.size());
    m_bOpen = true;
    m_report.opened = true;
}

CArchiveFile::~CArchiveFile()
{
    Close();
}

void CArchiveFile::Close()
{
    if (!m_bOpen)
        return;
    m_source.reset();
    m_bOpen = false;
    m_strArchivePath.clear();
}

std::string CArchiveFile::GetArchiveName() const
{
    for (std::size_t i = m_strArchivePath.size(); i > 0; --i) {
        if (IsPathSeparator(m_strArchivePath[i - 1]))
            return m_strArchivePath.substr(i);
    }
    return m_strArchivePath;
}

CArchiveFolder* CArchiveFile::NewFolder(std::string_view name, CArchiveFolder* parent)
{
    return &m_folders.emplace_back(name, parent);
}

// The load walk. Reading is depth first: a folder record is followed at once
// by its listing; the listing's end record resumes reading just behind the
// folder record. Bad bytes could ask for endless or enormous work, so:
//  - no byte is read as part of two records: a listing that starts at or
//    runs into a record read before (a loop, folders sharing a listing,
//    listings that overlap) ends there, its folder keeping what it read;
//  - a folder record met with 10 listings already entered (nesting deeper
//    than the format allows) is skipped as a whole;
//  - nothing at or beyond the file's size as it was when the walk began is
//    read, and no position at or beyond 2^31.
// So the walk reads at most as many records as the file holds. Each of these
// is damage and goes into the report; a cut or a listing past the end ends
// the walk, as a short read does.
void CArchiveFile::Load()
{
    using namespace ArchiveFormat;
    const std::int64_t fileSize = m_source->Identity().size;
    const std::uint64_t fileEnd = std::min<std::uint64_t>(static_cast<std::uint64_t>(fileSize), kPositionLimit);

    RecordReader reader(*m_source);
    RecordsRead recordsRead;
    std::uint64_t position = 0;
    std::size_t depth = 0;
    std::uint64_t returnTo[kMaxDepth] = {};
    CArchiveFolder* current = nullptr;
    bool listingStart = true;  // `position` is where a listing begins

    // The listing being read ends early: reading resumes behind its folder
    // record. False at the top-level listing, whose end ends the walk.
    auto leaveListing = [&]() {
        if (depth == 0)
            return false;
        --depth;
        position = returnTo[depth];
        current = current->m_pParent;
        listingStart = false;
        return true;
    };

    for (;;) {
        unsigned char bytes[kRecordSize];
        if (position + kRecordSize > fileEnd) {
            (listingStart && position >= fileEnd && depth > 0 ? m_report.listingPastEnd : m_report.cutListing)
                .Note(position);
            break;
        }
        if (!recordsRead.Add(position)) {
            m_report.listingReadBefore.Note(position);
            if (leaveListing())
                continue;
            break;
        }
        if (!reader.Read(position, depth, bytes)) {
            m_report.cutListing.Note(position);
            break;
        }
        listingStart = false;
        Record record = DecodeRecord(bytes);

        if (record.type == kFile) {
            ++m_report.validRecords;
            m_entries.emplace_back(current, record.name, record.size, record.offset, m_names);
            position += kRecordSize;
        } else if (record.type == kFolder) {
            ++m_report.validRecords;
            if (depth == kMaxDepth) {
                m_report.folderTooDeep.Note(position);
                position += kRecordSize;
                continue;
            }
            CArchiveFolder* folder = NewFolder(record.name, current);
            if (current)
                current->m_subFolders.push_back(folder);
            else
                m_pRoot = folder;
            current = folder;
            returnTo[depth] = position + kRecordSize;
            ++depth;
            position = record.offset;
            listingStart = true;
        } else if (record.type == kEnd) {
            ++m_report.validRecords;
            if (!leaveListing())
                break;
        } else {
            m_report.unknownRecords.Note(position);
            position += kRecordSize;
        }
    }
}
