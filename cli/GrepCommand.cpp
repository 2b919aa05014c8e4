// vpry grep: the lines of the archive's files that hold a text, as grep -n
// prints them. Each file is read a piece at a time; a line that goes on past
// the piece is carried into the next, up to a piece's length (a longer line
// is shown from where the carry starts). A file with a zero byte in its
// first piece is binary: one line says that it matches, as grep says it.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "ArchiveDiff.h"
#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "AsciiCase.h"
#include "ContentSearch.h"
#include "LoadLines.h"
#include "TerminalText.h"
#include "TextEncoding.h"
#include "Vpry.h"

namespace vpry {
namespace {

// Searches the files of an archive for a text and gathers the result lines in one buffer that is
// written out in large pieces. Grep picks the entries by path, then passes them one by one to a
// single FileGrep, which appends to the text Grep owns and flushes. Search looks at a file's first
// piece and either asks FindInArchiveBytes for a yes or no, or lets SearchLines walk the lines.
// Read failures are remembered while the search goes on, and they outrank a match in the exit
// status.
constexpr int kGrepTrouble = 2;
constexpr std::size_t kGrepPiece = 1024 * 1024;

enum class FileMatch { Matched, NotMatched, ReadFailed };

// The last line feed in [begin, end), or null.
const char* LastNewline(const char* begin, const char* end)
{
    // A reverse iterator's base() is one past the element it refers to. In "ab\ncd" the line feed
    // is at 2 and base() at 3, hence the minus 1. When nothing is found base() equals begin, which
    // a line feed at the very start cannot give, as its base() is begin + 1.
    const std::reverse_iterator<const char*> found =
        std::find(std::reverse_iterator<const char*>(end), std::reverse_iterator<const char*>(begin), '\n');
    return found.base() == begin ? nullptr : found.base() - 1;
}

// `path` (Windows-1252) as EntryPath writes paths: '/' between names, none
// at either end.
std::string NormalPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return std::string();
    path.erase(0, first);
    path.erase(path.find_last_not_of('/') + 1);
    return path;
}

// Whether `entryPath` is `wanted` or lies below it, ignoring case.
bool PathSelects(const std::string& wanted, const std::string& entryPath)
{
    // The character after the prefix decides: DATA/MAP matches the start of DATA/MAPS/a.txt, but
    // an S follows, so it is not selected; DATA/MAPS is. The length test comes first so that this
    // index stays inside the string.
    if (entryPath.size() < wanted.size() || !EqualIgnoringAsciiCase(entryPath.substr(0, wanted.size()), wanted))
        return false;
    return entryPath.size() == wanted.size() || entryPath[wanted.size()] == '/';
}

class FileGrep {
public:
    // Reader, pattern and text are held by reference and must outlive this object. The text is
    // shared with the caller, who may clear it between two searches.
    FileGrep(const ArchiveSource& reader, const ContentPattern& pattern, bool namesOnly, std::string& text)
        : m_reader(reader), m_pattern(pattern), m_namesOnly(namesOnly), m_text(text)
    {
        // Room for two pieces: up to one carried over from the round before and one newly read. It
        // is allocated once and used again for the next file.
        m_buffer.resize(2 * kGrepPiece);
    }

    FileMatch Search(const CArchiveEntry& entry, const std::string& quotedPath)
    {
        const std::uint64_t size = entry.GetSize();
        // An empty file gives 0 here; memchr over no bytes finds no zero, so without -l it goes to
        // SearchLines and ends as NotMatched.
        const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(kGrepPiece, size));
        if (!m_reader.ReadAt(m_buffer.data(), first, entry.GetOffset()))
            return FileMatch::ReadFailed;
        // Both cases need just a yes or no, so no lines are split. The search starts again at the
        // file's beginning with a piece buffer of its own. A zero byte after the first 1 MiB does
        // not make a file binary.
        if (m_namesOnly || std::memchr(m_buffer.data(), 0, first)) {
            std::vector<char> piece(kGrepPiece);
            const ContentFound found = FindInArchiveBytes(m_reader, entry.GetOffset(), size, m_pattern, piece);
            if (found == ContentFound::ReadFailed)
                return FileMatch::ReadFailed;
            if (found == ContentFound::NotFound)
                return FileMatch::NotMatched;
            if (m_namesOnly)
                m_text.append(quotedPath).append("\n");
            else
                m_text.append("Binary file ").append(quotedPath).append(" matches\n");
            return FileMatch::Matched;
        }
        return SearchLines(entry, quotedPath, first);
    }

private:
    // Expects the first piece already in m_buffer. At the top of a round the buffer holds `filled`
    // bytes ending at file position `done`, and `lineNumber` belongs to the buffer's start.
    // `scanned` marks how far lines are dealt with, `carryFrom` where the unfinished rest begins.
    FileMatch SearchLines(const CArchiveEntry& entry, const std::string& quotedPath, std::size_t firstRead)
    {
        bool matched = false;
        std::uint64_t lineNumber = 1;  // of the line starting at the buffer's start
        std::size_t filled = firstRead;
        std::uint64_t done = firstRead;
        const char* buffer = m_buffer.data();
        for (;;) {
            const bool last = done == entry.GetSize();
            std::size_t scanned = 0;
            std::size_t carryFrom = filled;
            while (scanned < filled) {
                const char* found = m_pattern.Find(buffer + scanned, buffer + filled);
                if (!found) {
                    // No match is left, but the text after the last line feed may be half a line,
                    // or half a match. With "one\ntw" the carry starts at 4, so "tw" is searched
                    // again together with what follows it.
                    const char* lastLineEnd = LastNewline(buffer + scanned, buffer + filled);
                    carryFrom = lastLineEnd ? static_cast<std::size_t>(lastLineEnd - buffer) + 1 : scanned;
                    break;
                }
                const auto at = static_cast<std::size_t>(found - buffer);
                const char* lineStartAfter = LastNewline(buffer + scanned, found);
                const std::size_t lineStart =
                    lineStartAfter ? static_cast<std::size_t>(lineStartAfter - buffer) + 1 : scanned;
                const char* lineEndAt = static_cast<const char*>(std::memchr(found, '\n', filled - at));
                // The matching line runs on past the buffer, so it is put off. Nothing has been
                // counted or appended yet; the next round finds the match again and prints the
                // line once.
                if (!lineEndAt && !last) {
                    carryFrom = lineStart;
                    break;
                }
                // Counts the lines skipped before the match. For "a\nb\nhit\n" the line starts at
                // 4 with two line feeds before it, so number 1 becomes 3.
                lineNumber += static_cast<std::uint64_t>(std::count(buffer + scanned, buffer + lineStart, '\n'));
                const std::size_t lineEnd = lineEndAt ? static_cast<std::size_t>(lineEndAt - buffer) : filled;
                AppendLine(quotedPath, lineNumber, std::string_view(buffer + lineStart, lineEnd - lineStart));
                matched = true;
                ++lineNumber;
                // Going on after the line's end prints a line once however many matches it holds.
                // The file's last line may lack a line feed; then the whole buffer is done.
                scanned = lineEndAt ? lineEnd + 1 : filled;
                carryFrom = filled;
            }
            if (last)
                break;
            // A line longer than a piece is cut: only its end is carried.
            const std::size_t keepFrom = std::max(carryFrom, filled > kGrepPiece ? filled - kGrepPiece : 0);
            // Must count before memmove overwrites these bytes. It covers the lines passed over
            // without a match, as well as those before a match that was put off.
            lineNumber += static_cast<std::uint64_t>(std::count(buffer + scanned, buffer + keepFrom, '\n'));
            const std::size_t kept = filled - keepFrom;
            // The two ranges may overlap, which memcpy does not allow. At most one piece is kept
            // and at most one is read behind it, so the buffer cannot overflow.
            std::memmove(m_buffer.data(), buffer + keepFrom, kept);
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(kGrepPiece, entry.GetSize() - done));
            // Lines appended before a failed read stay in the text, and the caller still writes
            // them.
            if (!m_reader.ReadAt(m_buffer.data() + kept, count, entry.GetOffset() + done))
                return FileMatch::ReadFailed;
            done += count;
            filled = kept + count;
        }
        return matched ? FileMatch::Matched : FileMatch::NotMatched;
    }

    void AppendLine(const std::string& quotedPath, std::uint64_t lineNumber, std::string_view line)
    {
        // Lines ending in CR LF lose the CR as well, which would otherwise be shown as a control
        // character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Decided line by line, so one file may hold both encodings.
        const std::string utf8 = IsUtf8(line) ? std::string(line) : Cp1252ToUtf8(line);
        m_text.append(quotedPath).append(":").append(std::to_string(lineNumber)).append(":");
        m_text.append(EscapeControls(utf8)).append("\n");
    }

    const ArchiveSource& m_reader;
    const ContentPattern& m_pattern;
    bool m_namesOnly;
    std::string& m_text;
    std::vector<char> m_buffer;
};

}  // namespace

int Grep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    static const std::vector<OptionSpec> specs = {{"ignore-case", 'i', false}, {"files-with-matches", 'l', false}};
    CommandLine line;
    int status;
    if (!ParseCommand("grep", args, specs, line, out, err, status))
        return status;
    if (line.operands.size() < 2 || line.operands[0].empty() || line.operands[1].empty())
        return UsageError("grep", "expects a PATTERN and an ARCHIVE", err);
    bool ignoreCase = false, namesOnly = false;
    for (const GivenOption& option : line.options) {
        ignoreCase = ignoreCase || option.longName == "ignore-case";
        namesOnly = namesOnly || option.longName == "files-with-matches";
    }
    const ContentPattern pattern(line.operands[0], ignoreCase);

    const std::string& archivePath = line.operands[1];
    const CArchiveFile archive(archivePath);
    const LoadVerdict verdict = ReportLoad(archive, archivePath, err);
    if (!verdict.usable)
        return kGrepTrouble;
    std::vector<std::string> wanted;
    for (std::size_t i = 2; i < line.operands.size(); ++i) {
        std::string cp1252;
        if (!Utf8ToCp1252(line.operands[i], cp1252)) {
            err << "vpry: " << EscapeControls(line.operands[i]) << ": not found in archive\n";
            return kGrepTrouble;
        }
        // wanted[i] comes from operands[i + 2]; the message for a path that is not found relies on
        // this offset.
        wanted.push_back(NormalPath(cp1252));
    }
    std::vector<bool> wantedFound(wanted.size(), false);
    std::vector<const CArchiveEntry*> entries;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (wanted.empty()) {
            entries.push_back(&entry);
            continue;
        }
        const std::string path = EntryPath(entry);
        bool selected = false;
        // No break at the first hit: with DATA and DATA/MAPS both given, an entry below MAPS must
        // mark both as found. It is still added once.
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (PathSelects(wanted[i], path))
                selected = wantedFound[i] = true;
        }
        if (selected)
            entries.push_back(&entry);
    }
    // Checked before the search starts, so a mistyped path gives an error and no matches at all.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!wantedFound[i]) {
            err << "vpry: " << EscapeControls(line.operands[i + 2]) << ": not found in archive\n";
            return kGrepTrouble;
        }
    }

    const ArchiveSource& reader = *archive.GetSource();  // a usable load left it open
    std::string text;
    FileGrep grep(reader, pattern, namesOnly, text);
    // An archive read in part is searched all the same, but the exit status is already settled as
    // trouble.
    bool anyMatch = false, trouble = verdict.status != kExitOk;
    for (const CArchiveEntry* entry : entries) {
        std::string quotedPath;
        AppendQuotedName(quotedPath, EntryPath(*entry));
        const FileMatch match = grep.Search(*entry, quotedPath);
        if (match == FileMatch::ReadFailed) {
            ReportPathProblem(archivePath, quotedPath + ": the archive ends inside the file's data", err);
            trouble = true;
        }
        anyMatch = anyMatch || match == FileMatch::Matched;
        // A read failure also writes out what was gathered so far; the loop then goes on with the
        // next file.
        if (text.size() >= 256 * 1024 || match == FileMatch::ReadFailed) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
            // Once the output has failed, reading the remaining files would serve nothing.
            if (!out)
                return kGrepTrouble;
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Comes before the match result, so a script is not told "no match" when part of the archive
    // could not be searched.
    if (trouble)
        return kGrepTrouble;
    return anyMatch ? kExitOk : kExitFailed;
}

}  // namespace vpry
