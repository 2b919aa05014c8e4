#include "ArchiveFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ArchiveFormat.h"
#include "NativeFile.h"
#include "RecordReader.h"
#include "RecordsRead.h"

namespace {

// Why `path` cannot be opened as an archive, in the system's words; empty
// when it is a regular file.
std::string NotAnArchiveFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(NativePath(path), error);
    if (error)
        return error.message();
    if (std::filesystem::is_directory(status))
        return std::make_error_code(std::errc::is_a_directory).message();
    if (!std::filesystem::is_regular_file(status))
        return "Not a regular file";
    return std::string();
}

// Extraction reads many small files that mostly lie side by side: a
// buffered stream makes that one read per block.
constexpr std::size_t kStreamBuffer = 64 * 1024;

// An unbuffered stream on the file behind `file`, for the walk, which
// buffers in pieces of its own choosing (RecordReader); null when the
// system gives none. Both streams share one file position, and every read
// of either is preceded by a seek.
std::FILE* UnbufferedTwin(std::FILE* file)
{
    std::FILE* twin = DuplicateForReading(file);
    if (twin)
        std::setvbuf(twin, nullptr, _IONBF, 0);
    return twin;
}

}  // namespace

CArchiveFile::CArchiveFile(const std::string& path) : m_strArchivePath(path)
{
    // Only a regular file can be an archive; a directory or a device would
    // open but read as garbage, and a pipe could block the open for ever.
    m_report.openError = NotAnArchiveFile(path);
    if (m_report.openError.empty()) {
        m_pFile = OpenForReading(path);
        if (!m_pFile)
            m_report.openError = std::generic_category().message(errno);
    }
    if (!m_pFile) {
        m_strArchivePath.clear();
        return;
    }
    std::setvbuf(m_pFile, nullptr, _IOFBF, kStreamBuffer);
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
    std::fclose(m_pFile);
    m_pFile = nullptr;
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
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(NativePath(m_strArchivePath), error);
    const std::uint64_t fileEnd = error ? kPositionLimit : std::min<std::uint64_t>(fileSize, kPositionLimit);

    std::FILE* const twin = UnbufferedTwin(m_pFile);
    RecordReader reader(twin ? twin : m_pFile);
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
    if (twin)
        std::fclose(twin);
}
