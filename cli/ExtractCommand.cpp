// vpry extract: the file list's Extract command with the named folders and
// files as its selection.
#include "ArchiveFile.h"
#include "ExtractionJob.h"
#include "ExtractionReport.h"
#include "TextEncoding.h"
#include "Vpry.h"

namespace vpry {
namespace {

struct ExtractRequest {
    std::string archive;
    std::string target;
    std::vector<std::string> folders;  // Windows-1252, in the order given
    std::vector<std::string> files;
};

// Fills `request`; on a usage error returns false with `problem` set.
bool ParseArguments(const std::vector<std::string>& args, ExtractRequest& request, std::string& problem)
{
    bool haveTarget = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && (arg == "-C" || arg == "--folder" || arg == "--file")) {
            if (i + 1 == args.size()) {
                problem = arg + " needs a value";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "-C") {
                if (haveTarget) {
                    problem = "-C given twice";
                    return false;
                }
                request.target = value;
                haveTarget = true;
                continue;
            }
            std::string name;
            if (!Utf8ToCp1252(value, name)) {
                problem = arg + " " + value + ": cannot be written in Windows-1252, so no archive holds that name";
                return false;
            }
            (arg == "--folder" ? request.folders : request.files).push_back(name);
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && !arg.empty() && arg[0] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else if (request.archive.empty() && !arg.empty()) {
            request.archive = arg;
        } else {
            problem = "expects exactly one ARCHIVE";
            return false;
        }
    }
    if (request.archive.empty())
        problem = "expects exactly one ARCHIVE";
    else if (!haveTarget)
        problem = "needs -C TARGET";
    return problem.empty();
}

}  // namespace

int Extract(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    ExtractRequest request;
    std::string problem;
    if (!ParseArguments(args, request, problem)) {
        err << "vpry extract: " << problem << "\n\n" << UsageText();
        return kExitUsage;
    }

    CArchiveFile archive(request.archive);
    if (!archive.m_bOpen)
        return kExitFailed;

    ExtractionSelection selection;
    selection.folders = request.folders;
    selection.files = request.files;
    selection.creationFailureText = "Could not create directory ";
    if (selection.folders.empty() && selection.files.empty()) {
        if (const CArchiveFolder* root = archive.GetRootFolder())
            selection.folders.push_back(root->GetName());
    }
    ExtractionJob job(archive, PlanExtraction(archive, selection), request.target);
    TerminalReport report(err, IsTerminal(err));
    ExtractionResult result;
    {
        InterruptCancels interrupt(job);
        result = job.Run(&report);
    }
    report.Done();

    if (result.targetUnusable)
        err << "Could not create directory " << NativeToUtf8(request.target) << '\n';
    else if (result.notEnoughSpace)
        err << NotEnoughSpaceText(result.bytesNeeded, result.bytesFree) << '\n';
    else if (result.cancelled)
        err << "Extraction cancelled: the files written are whole, the rest was not extracted.\n";
    err << std::flush;
    if (result.cancelled)
        return kExitInterrupted;
    return result.Complete() ? kExitOk : kExitFailed;
}

}  // namespace vpry
