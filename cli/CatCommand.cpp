// vpry cat: the named files' bytes on standard output, one after the other,
// as tar -xO and unzip -p give them. Every PATH is looked up before a byte
// is written, so a missing one writes nothing.
#include <algorithm>
#include <vector>

#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "AsciiCase.h"
#include "LoadLines.h"
#include "TerminalText.h"
#include "TextEncoding.h"
#include "Vpry.h"

namespace vpry {
namespace {

constexpr std::size_t kPiece = 1024 * 1024;

// `path` (Windows-1252, folders and name joined by / or \) as the folder
// path an entry carries (\DATA\MAPS) and the file's name.
void SplitPath(const std::string& path, std::string& folderPath, std::string& name)
{
    std::string joined = path;
    std::replace(joined.begin(), joined.end(), '/', '\\');
    const std::size_t last = joined.rfind('\\');
    name = last == std::string::npos ? joined : joined.substr(last + 1);
    folderPath.clear();
    if (last == std::string::npos)
        return;
    // One backslash before each folder name, however the path began.
    std::size_t start = 0;
    while (start < last) {
        std::size_t end = joined.find('\\', start);
        if (end > last)
            end = last;
        if (end > start)
            folderPath += '\\' + joined.substr(start, end - start);
        start = end + 1;
    }
}

// The first entry whose folder path and name are those of `path`, ignoring
// case; null when none.
const CArchiveEntry* FindEntry(const CArchiveFile& archive, const std::string& path)
{
    std::string folderPath, name;
    SplitPath(path, folderPath, name);
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (EqualIgnoringAsciiCase(entry.NameBytes(), name) && EqualIgnoringAsciiCase(entry.GetPath(), folderPath))
            return &entry;
    }
    return nullptr;
}

}  // namespace

int Cat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandLine line;
    int status;
    if (!ParseCommand("cat", args, {}, line, out, err, status))
        return status;
    if (line.operands.size() < 2 || line.operands[0].empty())
        return UsageError("cat", "expects an ARCHIVE and at least one PATH", err);

    const CArchiveFile archive(line.operands[0]);
    const LoadVerdict verdict = ReportLoad(archive, line.operands[0], err);
    if (!verdict.usable)
        return verdict.status;

    std::vector<const CArchiveEntry*> entries;
    bool allFound = true;
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        const std::string& utf8 = line.operands[i];
        std::string path;
        const CArchiveEntry* entry = Utf8ToCp1252(utf8, path) ? FindEntry(archive, path) : nullptr;
        if (!entry) {
            err << "vpry: " << EscapeControls(utf8) << ": not found in archive\n";
            allFound = false;
        }
        entries.push_back(entry);
    }
    if (!allFound)
        return kExitFailed;

    const ArchiveSource& source = *archive.GetSource();
    // Every file's bytes must lie inside the archive before one is written.
    const std::int64_t archiveSize = source.Size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint64_t end = std::uint64_t(entries[i]->GetOffset()) + entries[i]->GetSize();
        if (archiveSize >= 0 && end > static_cast<std::uint64_t>(archiveSize)) {
            err << "vpry: " << EscapeControls(line.operands[i + 1]) << ": the archive ends inside the file's data\n";
            allFound = false;
        }
    }
    if (!allFound)
        return kExitFailed;
    std::vector<char> buffer;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CArchiveEntry& entry = *entries[i];
        for (std::uint64_t done = 0; done < entry.GetSize();) {
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, entry.GetSize() - done));
            buffer.resize(piece);
            if (!source.ReadAt(buffer.data(), piece, entry.GetOffset() + done)) {
                err << "vpry: " << EscapeControls(line.operands[i + 1])
                    << ": the archive ends inside the file's data\n";
                return kExitFailed;
            }
            if (!out.write(buffer.data(), static_cast<std::streamsize>(piece)))
                return kExitFailed;  // Run reports the failed write
            done += piece;
        }
    }
    return verdict.status;
}

}  // namespace vpry
