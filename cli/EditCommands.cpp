// vpry add, delete and rename: the archive changed and saved as a new one
// (ChangeSet, SaveChangedArchive). Every change is made before a byte is
// written, so one that cannot be made writes nothing.
#include <functional>

#include "ArchiveFile.h"
#include "ArchiveRewriter.h"
#include "ArchiveWriter.h"
#include "ChangeSet.h"
#include "LoadLines.h"
#include "TerminalText.h"
#include "TextEncoding.h"
#include "Vpry.h"

namespace vpry {
namespace {

// Turns a command line into a list of ArchiveChange values and saves the changed archive under a
// new path. Add, Delete and Rename hand Edit a command name, an operand rule and a lambda; Edit
// does the parsing, checking, loading and saving they share. EditLine carries the options and the
// operands after ARCHIVE to the lambda, which runs once the archive is loaded and accepted. The
// changes then pass one by one through a ChangeSet, and a refusal ends the command before
// SaveChangedArchive is called.
struct EditLine {
    std::string output;
    std::string to;  // add: --to
    bool force = false;
    std::vector<std::string> operands;
};

// The operands after ARCHIVE as the changes to make; `archive` is loaded.
using ChangeMaker = std::function<std::vector<ArchiveChange>(const EditLine&, const CArchiveFile&)>;

int Edit(const char* command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool takesTo,
         std::size_t operandsWanted, const char* operandsProblem, const ChangeMaker& makeChanges)
{
    // Built per call, not static, because --to is accepted for add alone.
    std::vector<OptionSpec> specs = {{"output", 'o', true}, {"force", 0, false}};
    if (takesTo)
        specs.push_back({"to", 0, true});
    CommandLine line;
    int status;
    if (!ParseCommand(command, args, specs, line, out, err, status))
        return status;
    EditLine edit;
    // Occurrences are counted because an empty value looks the same as an option not given: with
    // --to "" --to X, tos is 2 and the command is refused.
    std::size_t outputs = 0, tos = 0;
    for (const GivenOption& option : line.options) {
        if (option.longName == "output")
            ++outputs, edit.output = option.value;
        else if (option.longName == "to")
            ++tos, edit.to = option.value;
        else
            edit.force = true;
    }
    if (outputs > 1 || tos > 1)
        return UsageError(command, outputs > 1 ? "-o given twice" : "--to given twice", err);
    if (edit.output.empty())
        return UsageError(command, "needs -o NEW", err);
    // operandsWanted: the exact count with ARCHIVE, or 0 for ARCHIVE and at least one more.
    const std::size_t given = line.operands.size();
    // Rename passes 3, so ARCHIVE, FROM and TO must all be there; add and delete pass 0, so two
    // operands or more will do.
    if ((operandsWanted ? given != operandsWanted : given < 2) || line.operands[0].empty())
        return UsageError(command, operandsProblem, err);
    // From here index 0 is the first operand after ARCHIVE. The count check above is what lets
    // Rename read operands[0] and operands[1] unchecked.
    edit.operands.assign(line.operands.begin() + 1, line.operands.end());

    std::string error;
    // Asked before the load, so an output path that is refused costs no reading of the archive.
    if (!NewArchivePathFree(edit.output, error)) {
        err << "vpry: " << EscapeControls(error) << '\n';
        return kExitFailed;
    }
    const CArchiveFile archive(line.operands[0]);
    const LoadVerdict verdict = ReportLoad(archive, line.operands[0], err);
    if (!verdict.usable)
        return verdict.status;
    if (verdict.status != kExitOk && !edit.force) {
        ReportPathProblem(line.operands[0], "not read whole: nothing written (--force writes what was read)", err);
        return kExitFailed;
    }
    ChangeSet changes(archive);
    // Changes are applied in operand order and the first refusal returns, so the save below sees
    // either the full list or is not reached.
    for (const ArchiveChange& change : makeChanges(edit, archive)) {
        if (!changes.Apply(change, error)) {
            err << "vpry: " << EscapeControls(error) << '\n';
            return kExitFailed;
        }
    }
    if (!SaveChangedArchive(changes, edit.output, error, edit.force)) {
        err << "vpry: " << EscapeControls(error) << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

ArchiveChange MakeChange(ArchiveChange::Kind kind, std::string path)
{
    ArchiveChange change;
    change.kind = kind;
    change.path = std::move(path);
    return change;
}

}  // namespace

int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return Edit("add", args, out, err, true, 0, "expects an ARCHIVE and at least one PATH",
                [](const EditLine& edit, const CArchiveFile& archive) {
                    // Into the root folder unless --to names another.
                    const CArchiveFolder* root = archive.GetRootFolder();
                    // With root folder DATA and no --to, the path is \DATA. Without a root folder
                    // it stays empty, as --to does. The name is converted because operands are
                    // UTF-8 while NameBytes is Windows-1252.
                    ArchiveChange change =
                        MakeChange(ArchiveChange::Kind::Add,
                                   !edit.to.empty() || !root ? edit.to : "\\" + Cp1252ToUtf8(root->NameBytes()));
                    // One change carries the whole list of sources, where Delete makes one change
                    // per path.
                    change.sources = edit.operands;
                    return std::vector<ArchiveChange>{change};
                });
}

int Delete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return Edit("delete", args, out, err, false, 0, "expects an ARCHIVE and at least one PATH",
                [](const EditLine& edit, const CArchiveFile&) {
                    std::vector<ArchiveChange> changes;
                    for (const std::string& path : edit.operands)
                        changes.push_back(MakeChange(ArchiveChange::Kind::Delete, path));
                    return changes;
                });
}

int Rename(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return Edit("rename", args, out, err, false, 3, "expects ARCHIVE, FROM and TO",
                [](const EditLine& edit, const CArchiveFile&) {
                    ArchiveChange change = MakeChange(ArchiveChange::Kind::Rename, edit.operands[0]);
                    change.to = edit.operands[1];
                    return std::vector<ArchiveChange>{change};
                });
}

}  // namespace vpry
