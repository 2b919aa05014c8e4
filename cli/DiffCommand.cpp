// vpry diff: which files two archives hold differently, as diff -rq tells it
// of two folders, one line per file sorted by path. Exit status as diff and
// cmp give it: 0 the same files with the same bytes, 1 differences, 2
// trouble (an archive not opened, not read whole, or a file's bytes not
// read), so a script can tell "differ" from "could not compare".
#include "ArchiveDiff.h"
#include "ArchiveFile.h"
#include "LoadLines.h"
#include "TerminalText.h"
#include "Vpry.h"

namespace vpry {
namespace {

constexpr int kExitTrouble = 2;

char KindLetter(ArchiveDifference::Kind kind)
{
    switch (kind) {
    case ArchiveDifference::Kind::Added:
        return 'A';
    case ArchiveDifference::Kind::Removed:
        return 'D';
    case ArchiveDifference::Kind::Changed:
        break;
    }
    return 'M';
}

}  // namespace

int Diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    static const std::vector<OptionSpec> specs = {{"json", 0, false}};
    CommandLine line;
    int status;
    if (!ParseCommand("diff", args, specs, line, out, err, status))
        return status;
    if (line.operands.size() != 2 || line.operands[0].empty() || line.operands[1].empty())
        return UsageError("diff", "expects an OLD and a NEW archive", err);
    const bool json = !line.options.empty();

    const CArchiveFile oldArchive(line.operands[0]);
    const LoadVerdict oldVerdict = ReportLoad(oldArchive, line.operands[0], err);
    const CArchiveFile newArchive(line.operands[1]);
    const LoadVerdict newVerdict = ReportLoad(newArchive, line.operands[1], err);
    if (!oldVerdict.usable || !newVerdict.usable)
        return kExitTrouble;

    const ArchiveDiff diff = CompareArchives(oldArchive, newArchive);
    std::string text;
    for (const ArchiveDifference& difference : diff.differences) {
        if (json) {
            text += "{\"change\":\"";
            text += KindLetter(difference.kind);
            text += "\",\"path\":";
            AppendJsonString(text, difference.path);
            text += "}\n";
        } else {
            text += KindLetter(difference.kind);
            text += ' ';
            AppendQuotedName(text, difference.path);
            text += '\n';
        }
        if (text.size() >= 256 * 1024) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (diff.readFailed) {
        std::string path;
        AppendQuotedName(path, diff.failedPath);
        ReportPathProblem(line.operands[diff.failedInNew ? 1 : 0], path + ": the archive ends inside the file's data",
                          err);
        return kExitTrouble;
    }
    if (oldVerdict.status != kExitOk || newVerdict.status != kExitOk)
        return kExitTrouble;
    return diff.differences.empty() ? kExitOk : kExitFailed;
}

}  // namespace vpry
