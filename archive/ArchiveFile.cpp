#include "ArchiveFile.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "ArchiveFormat.h"
#include "Message.h"
#include "NativeFile.h"

namespace {

// The walk reads one 44-byte record after the other: a fully buffered stream
// makes that one read per block. (With no buffer of our own the C library may
// choose the block size itself.)
constexpr std::size_t kStreamBuffer = 64 * 1024;

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

}  // namespace

CArchiveFile::CArchiveFile(const std::string& path) : m_strArchivePath(path)
{
    // Only a regular file can be an archive; a directory or a device would
    // open but read as garbage, and a pipe could block the open for ever.
    std::error_code error;
    const bool isRegular = std::filesystem::is_regular_file(NativePath(path), error);
    m_pFile = isRegular ? OpenForReading(path) : nullptr;
    if (!m_pFile) {
        AfxMessageBox("Error opening file.");
        m_strArchivePath.clear();
        return;
    }
    std::setvbuf(m_pFile, nullptr, _IOFBF, kStreamBuffer);
    Load();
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

CArchiveFolder* CArchiveFile::NewFolder(std::string name, CArchiveFolder* parent)
{
    m_folders.push_back(std::make_unique<CArchiveFolder>(std::move(name), parent));
    return m_folders.back().get();
}

// The load walk. Reading is depth first: a folder record is followed at once
// by its listing; the listing's end record resumes reading just behind the
// folder record. Bad bytes can ask for endless or enormous work, so three
// rules keep the walk bounded without changing anything for a valid archive:
//  - a folder record whose listing was entered before in this walk (a loop, or
//    several folder records sharing one listing) is skipped as a whole;
//  - a folder record met with 10 listings already entered (nesting deeper than
//    the format allows) is skipped as a whole;
//  - the walk reads at most as many records as fit side by side in the file:
//    a directory that asks for more must read some bytes twice, and the walk
//    ends there as at a short read.
// Positions at or beyond 2^31 end the walk as a short read does.
void CArchiveFile::Load()
{
    using namespace ArchiveFormat;

    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(NativePath(m_strArchivePath), error);
    std::uintmax_t recordsLeft = error ? 0 : fileSize / kRecordSize;

    std::uint64_t position = 0;
    std::size_t depth = 0;
    std::uint64_t returnTo[kMaxDepth] = {};
    // pathAt[d] is the folder path of the listing entered at depth d.
    std::shared_ptr<const std::string> pathAt[kMaxDepth + 1];
    CArchiveFolder* current = nullptr;
    std::unordered_set<std::uint32_t> listingsEntered;

    auto seek = [this](std::uint64_t to) {
        return to < kPositionLimit && std::fseek(m_pFile, static_cast<long>(to), SEEK_SET) == 0;
    };

    while (recordsLeft > 0 && position < kPositionLimit) {
        unsigned char bytes[kRecordSize];
        if (std::fread(bytes, kRecordSize, 1, m_pFile) != 1)
            break;
        --recordsLeft;
        Record record = DecodeRecord(bytes);

        if (record.type == kFile) {
            m_entries.emplace_back(pathAt[depth], std::move(record.name), record.size, record.offset);
            position += kRecordSize;
        } else if (record.type == kFolder) {
            if (depth == kMaxDepth || !listingsEntered.insert(record.offset).second) {
                position += kRecordSize;
                continue;  // the stream already stands behind the record
            }
            CArchiveFolder* folder = NewFolder(record.name, current);
            if (current)
                current->m_subFolders.push_back(folder);
            else
                m_pRoot = folder;
            current = folder;
            const std::string& parentPath = pathAt[depth] ? *pathAt[depth] : std::string();
            pathAt[depth + 1] = std::make_shared<const std::string>(parentPath + '\\' + record.name);
            returnTo[depth] = position + kRecordSize;
            ++depth;
            position = record.offset;
            if (!seek(position))
                break;
        } else if (record.type == kEnd) {
            if (depth == 0)
                break;
            --depth;
            pathAt[depth + 1].reset();
            position = returnTo[depth];
            current = current->m_pParent;
            if (!seek(position))
                break;
        } else {
            AfxMessageBox("Unknown file type encountered.");
            position += kRecordSize;
        }
    }
}
