// vpry extract: the file list's Extract command with the named folders and
// files as its selection.
#include "ArchiveFile.h"
#include "Directories.h"
#include "Extraction.h"
#include "Message.h"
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

// Counts the messages shown while it lives; each still goes to the handler
// that was installed before.
class MessageCounter {
public:
    MessageCounter()
        : m_previous(SetMessageBoxHandler([this](const std::string& text, MessageIcon icon) {
              ++m_count;
              m_previous(text, icon);
          }))
    {
    }
    ~MessageCounter() { SetMessageBoxHandler(std::move(m_previous)); }
    int count() const { return m_count; }

private:
    int m_count = 0;
    MessageBoxHandler m_previous;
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

    MessageCounter messages;
    CArchiveFile archive(request.archive);
    if (!archive.m_bOpen)
        return kExitFailed;

    SavedDirectory saved;
    saved.Save();
    if (!EnterDirectory(request.target)) {
        AfxMessageBox("Could not create directory " + NativeToUtf8(request.target));
        return kExitFailed;
    }
    if (request.folders.empty() && request.files.empty()) {
        if (const CArchiveFolder* root = archive.GetRootFolder())
            request.folders.push_back(root->GetName());
    }
    for (const std::string& folder : request.folders)
        ExtractFolderTree(archive, folder, "Could not create directory ");
    for (const std::string& file : request.files)
        archive.ExtractFileByName(file);
    if (!saved.Return())
        AfxMessageBox("Could not change directory back.");
    return messages.count() == 0 ? kExitOk : kExitFailed;
}

}  // namespace vpry
