// vpry pack: a new archive from a folder on disk.
#include "ArchiveWriter.h"
#include "Vpry.h"

namespace vpry {

int Pack(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    std::string source, archive;
    bool haveArchive = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (i + 1 == args.size())
                problem = "-o needs a value";
            else if (haveArchive)
                problem = "-o given twice";
            else
                archive = args[++i], haveArchive = true;
        } else if (!arg.empty() && arg[0] == '-') {
            problem = "unknown option " + arg;
        } else if (source.empty() && !arg.empty()) {
            source = arg;
        } else {
            problem = "expects exactly one SOURCE_DIR";
        }
    }
    if (problem.empty() && source.empty())
        problem = "expects exactly one SOURCE_DIR";
    if (problem.empty() && (!haveArchive || archive.empty()))
        problem = "needs -o ARCHIVE";
    if (!problem.empty()) {
        err << "vpry pack: " << problem << "\n\n" << UsageText();
        return kExitUsage;
    }

    std::string error;
    if (!PackFolder(source, archive, error)) {
        err << "vpry pack: " << error << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace vpry
