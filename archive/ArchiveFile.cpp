#include "ArchiveFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ArchiveFormat.h"
#include "Message.h"
#include "NativeFile.h"
#include "RecordReader.h"

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define close _close
#define fdopen _fdopen
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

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
// buffers in pieces of its own choosing (CRecordReader); null when the
// system gives none. Both streams share one file position, and every read
// of either is preceded by a seek.
std::FILE* UnbufferedTwin(std::FILE* file)
{
    const int descriptor = dup(fileno(file));
    if (descriptor < 0)
        return nullptr;
    std::FILE* twin = fdopen(descriptor, "rb");
    if (!twin) {
        close(descriptor);
        return nullptr;
    }
    std::setvbuf(twin, nullptr, _IONBF, 0);
    return twin;
}

}  // namespace

CArchiveFile::CArchiveFile(const std::string& path) : m_strArchivePath(path)
{
    // Only a regular file can be an archive; a directory or a device would
    // open but read as garbage, and a pipe could block the open for ever.
    m_strOpenError = NotAnArchiveFile(path);
    if (m_strOpenError.empty()) {
        m_pFile = OpenForReading(path);
        if (!m_pFile)
            m_strOpenError = std::generic_category().message(errno);
    }
    if (!m_pFile) {
        AfxMessageBox("Error opening file.");
        m_strArchivePath.clear();
        return;
    }
    std::setvbuf(m_pFile, nullptr, _IOFBF, kStreamBuffer);
    Load();
    m_folderIndex.Build(m_pRoot, m_folders.size());
    m_bOpen = true;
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
// folder record. Bad bytes can ask for endless or enormous work, so three
// rules keep the walk bounded:
//  - a folder record whose listing was entered before in this walk (a loop,
//    or several folder records sharing one listing; the top-level listing
//    counts as entered from the start) is skipped as a whole;
//  - a folder record met with 10 listings already entered (nesting deeper than
//    the format allows) is skipped as a whole;
//  - the walk reads at most 64 times as many records as fit side by side in
//    the file, or 16,777,216 records if that is more. Listings may overlap
//    (one listing the tail of another), so an archive the format allows can
//    read some records more than once; one that needs more than this is
//    damaged, and the walk stops there with a message.
// Positions at or beyond 2^31 end the walk as a short read does.
void CArchiveFile::Load()
{
    using namespace ArchiveFormat;
    constexpr std::uint64_t kRecordsPerRecord = 64;
    constexpr std::uint64_t kLeastBound = 16777216;

    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(NativePath(m_strArchivePath), error);
    const std::uint64_t recordBound = std::max<std::uint64_t>(kRecordsPerRecord * (error ? 0 : fileSize / kRecordSize), kLeastBound);
    std::uint64_t recordsRead = 0;

    std::FILE* const twin = UnbufferedTwin(m_pFile);
    CRecordReader reader(twin ? twin : m_pFile);
    std::uint64_t position = 0;
    std::size_t depth = 0;
    std::uint64_t returnTo[kMaxDepth] = {};
    CArchiveFolder* current = nullptr;
    CListingSet listingsEntered;
    listingsEntered.Insert(0);

    for (;;) {
        unsigned char bytes[kRecordSize];
        if (recordsRead == recordBound) {
            m_bReadingStopped = true;
            AfxMessageBox("Reading stopped after " + std::to_string(recordsRead) +
                          " records: the archive's directory is damaged.");
            break;
        }
        if (!reader.Read(position, depth, bytes))
            break;
        ++recordsRead;
        Record record = DecodeRecord(bytes);

        if (record.type == kFile) {
            m_entries.emplace_back(current, record.name, record.size, record.offset, m_names);
            position += kRecordSize;
        } else if (record.type == kFolder) {
            // A listing at or beyond 2^31 is not remembered: the walk ends
            // when it tries to read there.
            const bool reachable = record.offset < kPositionLimit;
            if (depth == kMaxDepth || (reachable && !listingsEntered.Insert(record.offset))) {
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
        } else if (record.type == kEnd) {
            if (depth == 0)
                break;
            --depth;
            position = returnTo[depth];
            current = current->m_pParent;
        } else {
            AfxMessageBox("Unknown file type encountered.");
            position += kRecordSize;
        }
    }
    if (twin)
        std::fclose(twin);
}
