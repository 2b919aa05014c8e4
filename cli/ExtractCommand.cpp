// vpry extract: the file list's Extract command with the named folders and
// files as its selection.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "ArchiveFile.h"
#include "AsciiCase.h"
#include "ExtractionJob.h"
#include "ExtractionPlan.h"
#include "ExtractionReport.h"
#include "LoadLines.h"
#include "NativeFile.h"
#ifdef VPRY_PNG
#include "PngExport.h"
#endif
#include "TerminalText.h"
#include "TextEncoding.h"
#include "Vpry.h"
#include "WindowsErrors.h"

namespace vpry {
namespace {

// Extracts the chosen folders and files of an archive into an existing folder and turns the
// outcome into messages and an exit status. TakeArguments fills an ExtractRequest, CheckTarget and
// AllFound test it against the disk and the loaded archive, and PlanExtraction turns the selection
// into a plan that ExtractionJob carries out. A stage that fails returns before the next one
// starts, so the job is not built for a bad target, an unknown name or a refused plan.
struct ExtractRequest {
    std::string archive;
    std::string target;
    std::vector<std::string> folders;  // Windows-1252, in the order given
    std::vector<std::string> files;
    bool allowRepeats = false;
    bool exact = false;
    bool png = false;
};

// Fills `request` from the parsed command line; on a usage error returns
// false with `problem` set.
bool TakeArguments(const CommandLine& line, ExtractRequest& request, std::string& problem)
{
    // Kept apart from request.target so that a second -C is caught even when the first one was
    // empty.
    bool haveTarget = false;
    for (const GivenOption& option : line.options) {
        if (option.longName == "directory") {
            if (haveTarget) {
                problem = "-C given twice";
                return false;
            }
            request.target = option.value;
            haveTarget = true;
            continue;
        }
        if (option.longName == "allow-repeats" || option.longName == "exact") {
            (option.longName == "exact" ? request.exact : request.allowRepeats) = true;
            continue;
        }
        if (option.longName == "png") {
            request.png = true;
            continue;
        }
        // What is left here is --folder or --file, the other options having been handled above.
        // Their values are turned into Windows-1252 because they are compared with the names' raw
        // bytes.
        std::string name;
        if (!Utf8ToCp1252(option.value, name)) {
            problem = "--" + std::string(option.longName) + " " + option.value +
                      ": cannot be written in Windows-1252, so no archive holds that name";
            return false;
        }
        (option.longName == "folder" ? request.folders : request.files).push_back(name);
    }
    if (line.operands.size() != 1 || line.operands[0].empty())
        problem = "expects exactly one ARCHIVE";
    else if (!haveTarget || request.target.empty())
        problem = "needs -C TARGET";
    else
        request.archive = line.operands[0];
    // Success is read from `problem` itself, so the caller must pass it in empty.
    return problem.empty();
}

// The target must be an existing folder: vpry extracts into it and never
// makes it. False, with the reason written to `err`, when it is not.
bool CheckTarget(const std::string& target, std::ostream& err)
{
    std::error_code error;
    // The error_code overload reports a failed lookup through `error` instead of throwing, which
    // lets the system's own reason go into the message.
    const auto status = std::filesystem::status(NativePath(target), error);
    std::string reason;
    if (error)
        reason = error.message();
    else if (!std::filesystem::is_directory(status))
        reason = std::make_error_code(std::errc::not_a_directory).message();
    else
        return true;
    ReportPathProblem(target, reason, err);
    return false;
}

// Each --folder that names no folder and (unless --exact) whose name no
// folder path's last component holds, and each --file that names no file
// (ignoring case), as "vpry: NAME: not found in archive". False when there
// was one.
bool AllFound(const CArchiveFile& archive, const ExtractRequest& request, std::ostream& err)
{
    // A flag instead of an early return: both loops run to their end, so one run names every
    // missing folder and file.
    bool allFound = true;
    auto notFound = [&](const std::string& name) {
        err << "vpry: " << EscapeControls(Cp1252ToUtf8(name)) << ": not found in archive\n";
        allFound = false;
    };
    for (const std::string& folder : request.folders) {
        const auto& entries = archive.GetEntries();
        // The exact lookup comes first; the scan over the entries runs when it finds nothing and
        // --exact was not given.
        if (!archive.FindFolder(folder) &&
            (request.exact || std::none_of(entries.begin(), entries.end(),
                                           [&](const CArchiveEntry& e) { return IsEntryInFolder(e, folder); })))
            notFound(folder);
    }
    for (const std::string& file : request.files) {
        const auto& entries = archive.GetEntries();
        // The entry's bare name is compared, without its folder, so --file readme.txt is satisfied
        // by a README.TXT in any folder.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const CArchiveEntry& e) { return EqualIgnoringAsciiCase(e.NameBytes(), file); }))
            notFound(file);
    }
    err << std::flush;
    return allFound;
}

}  // namespace

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    static const std::vector<OptionSpec> specs = {
        {"directory", 'C', true}, {"folder", 0, true}, {"file", 0, true}, {"allow-repeats", 0, false},
        {"exact", 0, false},
#ifdef VPRY_PNG
        {"png", 0, false},
#endif
    };
    CommandLine line;
    int status;
    if (!ParseCommand("extract", args, specs, line, out, err, status))
        return status;
    ExtractRequest request;
    std::string problem;
    if (!TakeArguments(line, request, problem))
        return UsageError("extract", problem, err);
    // Checked before the archive is opened, so a wrong target is reported without waiting for the
    // load.
    if (!CheckTarget(request.target, err))
        return kExitFailed;

    CArchiveFile archive(request.archive);
    const LoadVerdict verdict = ReportLoad(archive, request.archive, err);
    // An archive read in part but usable goes on from here; its status is kept in `verdict` and
    // returned at the end. The names are looked up in what was read.
    if (!verdict.usable || !AllFound(archive, request, err))
        return kExitFailed;

    ExtractionSelection selection;
    selection.folders = request.folders;
    selection.files = request.files;
    // With no names given, the root folder stands for the whole archive. With --file alone the
    // folders stay empty, since adding the root would select far more than the named files.
    if (selection.folders.empty() && selection.files.empty()) {
        if (const CArchiveFolder* root = archive.GetRootFolder())
            selection.folders.push_back(root->GetName());
    }
    selection.allowRepeats = request.allowRepeats;
    selection.exact = request.exact;
    ExtractionPlan plan;
    try {
        plan = PlanExtraction(archive, selection);
    } catch (const std::bad_alloc&) {
        // A plan allowed to repeat the archive can outgrow the memory there is.
        err << "vpry: not enough memory to plan the extraction\n" << std::flush;
        return kExitFailed;
    }
    // Must come before the job is built: RepeatsText reads the plan, which is moved away below.
    if (plan.repeats) {
        err << "vpry: " << EscapeControls(RepeatsText(plan, selection))
            << " Give --allow-repeats to extract it anyway.\n"
            << std::flush;
        return kExitFailed;
    }
    ExtractionJob job(archive, std::move(plan), request.target);
#ifdef VPRY_PNG
    // Set before Run, which is when the files are written.
    if (request.png)
        job.SetConverter(std::make_shared<PngExport>());
#endif
    // Progress is rewritten in place with escape sequences, so it is switched on just for a
    // terminal; failures are reported either way.
    TerminalReport report(err, IsTerminal(err));
    ExtractionResult result;
    {
        // The inner block ends the Ctrl+C handling as soon as Run returns. The job is declared
        // outside it, so the handler's pointer is withdrawn while the job still exists.
        InterruptCancels interrupt(job);
        result = job.Run(&report);
    }
    // Takes the progress line away first; otherwise the messages below would be written onto the
    // end of it.
    report.Done();

    // At most one cause is told, the first that holds. A job error adds a second line with how far
    // the extraction got.
    if (result.targetUnusable)
        err << "vpry: Could not create directory " << EscapeControls(NativeToUtf8(request.target)) << ": "
            << ErrorText(result.targetError) << '\n';
    else if (result.notEnoughSpace)
        err << "vpry: " << NotEnoughSpaceText(result.bytesNeeded, result.bytesFree) << '\n';
    else if (result.notEnoughInodes)
        err << "vpry: " << NotEnoughInodesText(result.inodesNeeded, result.inodesFree) << '\n';
    else if (!result.jobError.empty())
        err << "vpry: " << JobErrorText(result.jobError) << '\n'
            << "vpry: " << StoppedText(result.filesWritten) << '\n';
    else if (result.stopped)
        err << "vpry: " << StoppedText(result.filesWritten) << '\n';
    else if (result.cancelled)
        err << "vpry: Extraction cancelled: the files written are whole, the rest was not extracted.\n";
    // Outside the chain above, so pictures left unconverted are listed even when the job was
    // stopped or cancelled.
    for (const ExtractionResult::NotConverted& picture : result.notConverted)
        err << "vpry: " << EscapeControls(Cp1252ToUtf8(picture.name))
            << ": written as it is, not as PNG: " << picture.reason << '\n';
    err << std::flush;
    // Tested first, so a cancelled run gives the interrupt status even if some files had failed as
    // well.
    if (result.cancelled)
        return kExitInterrupted;
    // A complete extraction still returns the load's status, so an archive that was not read whole
    // does not pass for a full success. One unconverted picture is enough to fail the command.
    return result.Complete() && result.notConverted.empty() ? verdict.status : kExitFailed;
}

}  // namespace vpry
