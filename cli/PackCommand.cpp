// vpry pack: a new archive from a folder on disk.
#include "ArchiveWriter.h"
#include "TerminalText.h"
#include "Vpry.h"

namespace vpry {

int Pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    static const std::vector<OptionSpec> specs = {{"output", 'o', true}};
    CommandLine line;
    int status;
    // False covers both printed help and a bad command line; `status` is set in either case and is
    // not read otherwise.
    if (!ParseCommand("pack", args, specs, line, out, err, status))
        return status;
    // With one entry in `specs`, each parsed option is an -o.
    if (line.options.size() > 1)
        return UsageError("pack", "-o given twice", err);
    if (line.operands.size() != 1 || line.operands[0].empty())
        return UsageError("pack", "expects exactly one SOURCE_DIR", err);
    if (line.options.empty() || line.options[0].value.empty())
        return UsageError("pack", "needs -o ARCHIVE", err);

    std::string error;
    // The message in `error` is escaped before it is printed, so no control character in it
    // reaches the terminal.
    if (!PackFolder(line.operands[0], line.options[0].value, error)) {
        err << "vpry: " << EscapeControls(error) << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace vpry
