/*
 * Dispatches vpry's command line and holds the help texts and error reports that go with it. Run
 * answers help and version requests itself and looks any other first word up in the table from
 * Commands(), calling the function found there with the remaining arguments. A command such as
 * Pack comes back to ParseCommand, which prints help from the same table, and to UsageError for
 * mistakes of its own. Commands need not test their output stream: a failed write leaves it bad,
 * and Run checks it once after the command returns.
 */
#include "Vpry.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "StandardOutput.h"
#include "TerminalText.h"
#include "TextEncoding.h"
#include "Version.h"

namespace vpry {
namespace {

using CommandFunction = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// `run` gets the arguments after the command's name, then the output and error streams, and
// returns the exit status. `usage` is what --help prints for the command.
struct Command {
    CommandFunction run;
    std::string usage;
};

// What add, delete and rename say alike.
const std::string kEditNote =
    "Writes the archive as a new file NEW, laid out anew; everything else\n"
    "it held is kept as it was. PATH is a folder path and name joined by / or\n"
    "\\, as DATA/MAPS/DESERT.MAP, matched ignoring case. Never overwrites NEW,\n"
    "and never writes ARCHIVE. When a change cannot be made, nothing is\n"
    "written.\n"
    "\n"
    "  -o, --output=NEW  the new archive to write (needed)\n"
    "      --force       write an archive that was not read whole (only what\n"
    "                    was read)\n";

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid. Building it copies kEditNote, a string at namespace scope, so this
// must not be called from another file's static initialisation, which may run before that string
// exists.
const std::map<std::string, Command>& Commands()
{
    // Names are found by exact match: unlike long options, a command cannot be shortened or
    // written in another case. A key here must equal the name its function passes to ParseCommand.
    static const std::map<std::string, Command> commands = {
        {"add",
         {Add,
          "Usage: vpry add ARCHIVE -o NEW [--to FOLDER] PATH...\n"
          "Adds the files and folder trees PATH on disk into the archive's folder\n"
          "FOLDER (the root folder when not given; \\ for the top-level listing),\n"
          "making the folders that are missing. A name that is there, ignoring\n"
          "case, is replaced; a folder that is there gets the folder's items.\n"
          "Names must be as vpry pack takes them.\n" +
              kEditNote +
              "      --to=FOLDER   the archive folder to add into\n"
              "  -h, --help        this text\n"}},
        {"cat",
         {Cat,
          "Usage: vpry cat ARCHIVE PATH...\n"
          "Writes the bytes of each named file to standard output, one after the\n"
          "other. PATH is the file's folder path and name joined by / or \\, as\n"
          "DATA/MAPS/DESERT.MAP, matched ignoring case; the first file of that\n"
          "path counts. When a PATH is not in the archive, nothing is written.\n"
          "\n"
          "  -h, --help   this text\n"}},
        {"delete",
         {Delete,
          "Usage: vpry delete ARCHIVE -o NEW PATH...\n"
          "Deletes the files and folders PATH (a folder with all it holds).\n" +
              kEditNote + "  -h, --help        this text\n"}},
        {"diff",
         {Diff,
          "Usage: vpry diff [--json] OLD NEW\n"
          "One line per file the two archives hold differently, sorted by path:\n"
          "A PATH (only in NEW), D PATH (only in OLD), M PATH (in both, other\n"
          "bytes). PATH is as vpry cat takes it, names quoted as in vpry list;\n"
          "names that differ only in case are two files. Exit status: 0 the same\n"
          "files with the same bytes, 1 differences, 2 trouble.\n"
          "\n"
          "      --json   one JSON object per line instead:\n"
          "               {\"change\":\"M\",\"path\":\"DATA/A.TXT\"}\n"
          "  -h, --help   this text\n"}},
        {"extract",
         {Extract,
          "Usage: vpry extract [OPTION]... ARCHIVE\n"
          "Extracts into the existing folder TARGET, as Vaultpry's file list does:\n"
          "each folder NAME (in the order given) as a directory with its files and\n"
          "sub-folders, then each file NAME (the first file of that name, ignoring\n"
          "case). With neither --folder nor --file: the root folder's whole tree.\n"
          "Never overwrites a directory; overwrites files.\n"
          "\n"
          "  -C, --directory=TARGET  the folder to extract into (needed)\n"
          "      --folder=NAME       a folder to extract, with its tree\n"
          "      --file=NAME         a file to extract\n"
          "      --exact             each folder's own files and sub-folders only, as\n"
          "                          vpry list shows them, instead of every file whose\n"
          "                          folder's name holds the folder's name\n"
          "      --allow-repeats     extract even when folder names that repeat each\n"
          "                          other would write the archive over 16 times or\n"
          "                          nest folders over 10 levels deep\n"
#ifdef VPRY_PNG
          "      --png               PCX and TGA pictures as PNG files, named with .png\n"
          "                          for the extension; one that cannot be decoded is\n"
          "                          written as it is and named on standard error\n"
#endif
          "  -h, --help              this text\n"}},
        {"grep",
         {Grep,
          "Usage: vpry grep [-i] [-l] PATTERN ARCHIVE [PATH]...\n"
          "Searches the files of ARCHIVE (or those named, a PATH being a file or a\n"
          "folder as vpry cat takes it) for the text PATTERN, as Windows-1252 and\n"
          "as UTF-8, and prints PATH:LINE:text for each line holding it, as grep\n"
          "-n does; for a file with a zero byte, Binary file PATH matches.\n"
          "Exit status: 0 found, 1 not found, 2 trouble.\n"
          "\n"
          "  -i, --ignore-case          letters match in either case\n"
          "  -l, --files-with-matches   only the paths of the files that match\n"
          "  -h, --help                 this text\n"}},
        {"list",
         {List,
          "Usage: vpry list [--json] ARCHIVE\n"
          "One line per file, in reading order: size, offset, folder path and name,\n"
          "separated by tabs. Names are quoted: a backslash as \\\\, control\n"
          "characters as \\t, \\n, \\033 and the like.\n"
          "\n"
          "      --json   one JSON object per line and file instead:\n"
          "               {\"size\":3,\"offset\":176,\"path\":[\"DATA\"],\"name\":\"A.TXT\"}\n"
          "  -h, --help   this text\n"}},
        {"pack",
         {Pack,
          "Usage: vpry pack -o ARCHIVE SOURCE_DIR\n"
          "Writes the new archive ARCHIVE holding the folder SOURCE_DIR (the root\n"
          "folder) with every file and folder below it; names must be Windows-1252,\n"
          "32 bytes at most, without control characters. Never overwrites ARCHIVE.\n"
          "\n"
          "  -o, --output=ARCHIVE  the archive to write (needed)\n"
          "  -h, --help            this text\n"}},
        {"rename",
         {Rename,
          "Usage: vpry rename ARCHIVE -o NEW FROM TO\n"
          "Renames or moves the file or folder FROM: TO is its new path, a new name\n"
          "or a path in another folder that exists. TO must not exist.\n" +
              kEditNote + "  -h, --help        this text\n"}},
        {"tree",
         {Tree,
          "Usage: vpry tree [--json] ARCHIVE\n"
          "One line per folder, depth first: the folder's path, names quoted as\n"
          "in vpry list.\n"
          "\n"
          "      --json   one JSON object per line and folder instead:\n"
          "               {\"path\":[\"DATA\"],\"name\":\"MAPS\"}\n"
          "  -h, --help   this text\n"}},
    };
    return commands;
}

// `arg` is vpry's own long option `name`, whole or shortened to a prefix
// (--vers), as getopt_long takes long options.
bool IsLongOption(const std::string& arg, std::string_view name)
{
    // For --vers, the first 4 characters of "version" are compared with "vers". The size test
    // keeps out a bare "--", which as an empty prefix would match every name. An argument longer
    // than the name, as --helpx, fails because substr stops at the name's end.
    return arg.size() > 2 && arg.rfind("--", 0) == 0 && name.substr(0, arg.size() - 2) == arg.substr(2);
}

// Status 1 and a message for a failed write to standard output; quiet when
// the reader went away.
int ReportOutputFailure(std::ostream& out, std::ostream& err)
{
    // The cast gives null when `out` writes to some other kind of buffer. No errno is known then,
    // and the message falls back to "write failed".
    const auto* buffer = dynamic_cast<const FileDescriptorBuffer*>(out.rdbuf());
    const int error = buffer ? buffer->Error() : 0;
    // EPIPE is silent but still a failure: the status returned is the same.
    if (error != EPIPE)
        err << "vpry: standard output: " << (error ? std::strerror(error) : "write failed") << '\n' << std::flush;
    return kExitFailed;
}

}  // namespace

// This overview is written by hand and not made from Commands(): a command added to the table must
// be added here too, or it will work without being listed.
const char* UsageText()
{
    return "Usage: vpry COMMAND [OPTION]... ARGUMENT...\n"
           "\n"
           "Commands:\n"
           "  cat ARCHIVE PATH...\n"
           "                 writes the named files' bytes to standard output\n"
           "  diff OLD NEW   the files two archives hold differently: A, D or M PATH\n"
           "  grep [-i] [-l] PATTERN ARCHIVE [PATH...]\n"
           "                 the lines of the archive's files that hold PATTERN\n"
           "  list ARCHIVE   one line per file, in reading order:\n"
           "                 size, offset, folder path and name, separated by tabs\n"
           "  tree ARCHIVE   one line per folder, depth first: the folder's path\n"
           "  extract ARCHIVE -C TARGET [--folder NAME]... [--file NAME]...\n"
           "                 extracts into the existing folder TARGET, as Vaultpry's\n"
           "                 file list does\n"
           "  pack SOURCE_DIR -o ARCHIVE\n"
           "                 writes the new archive ARCHIVE holding SOURCE_DIR\n"
           "  add ARCHIVE -o NEW [--to FOLDER] PATH...\n"
           "                 writes NEW: ARCHIVE with the files and folders PATH added\n"
           "  delete ARCHIVE -o NEW PATH...\n"
           "                 writes NEW: ARCHIVE without the files and folders PATH\n"
           "  rename ARCHIVE -o NEW FROM TO\n"
           "                 writes NEW: ARCHIVE with FROM renamed or moved to TO\n"
           "  --help         this text; vpry --help COMMAND or vpry COMMAND --help:\n"
           "                 the command's own\n"
           "  --version      vpry's version\n"
           "\n"
           "Names are printed and given as UTF-8; in listings a backslash inside a\n"
           "name shows as \\\\ and control characters as \\t, \\n, \\033 and the like.\n"
           "list and tree take --json for one JSON object per line. Long options may\n"
           "be shortened to any unique prefix (--dir=TARGET).\n"
           "Messages go to standard error.\n"
           "Exit status: 0 done; 1 a failure: the archive could not be opened, is\n"
           "not an archive or was not read whole (damage is named, with its offset),\n"
           "a --folder, --file or PATH is not in the archive (nothing is written),\n"
           "extract showed a message, pack, add, delete or rename wrote nothing (a\n"
           "change could not be made, NEW exists), or standard output could not be\n"
           "written; 2 usage error; 130 extract was interrupted with Ctrl+C\n"
           "(the files written are whole). diff and grep, as diff and grep do: 0 the\n"
           "same / found, 1 differences / not found, 2 trouble.\n";
}

// True means that the command should go on, with `line` filled in; `status` is left untouched
// then. False means that everything has been said already and the caller should return `status`,
// which may well be success.
bool ParseCommand(const char* command, const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                  CommandLine& line, std::ostream& out, std::ostream& err, int& status)
{
    std::string problem;
    if (!ParseCommandLine(args, specs, line, problem)) {
        status = UsageError(command, problem, err);
        return false;
    }
    if (line.help) {
        // at() throws when `command` is not a key of the table, so the name must be spelled as it
        // is there. The text is not flushed here; Run does that.
        out << Commands().at(command).usage;
        // Help that was asked for is not an error, so the caller ends with kExitOk.
        status = kExitOk;
        return false;
    }
    return true;
}

int UsageError(const char* command, const std::string& problem, std::ostream& err)
{
    // Without this hint the problem can be puzzling: if `pack SRC -o NEW` is read with options
    // ending at the first operand, it has three operands, and the message would only say that pack
    // expects exactly one SOURCE_DIR.
    const char* why = OptionTakenAsOperand() ? " (POSIXLY_CORRECT is set: options come before the operands)" : "";
    return ReportUsageError(std::string(command) + ": " + problem + why, err);
}

int ReportUsageError(const std::string& problem, std::ostream& err)
{
    // `problem` can quote words from the command line, as an unknown command's name, so it is
    // escaped. The pack command without -o, for example, prints "vpry: pack: needs -o ARCHIVE" and
    // then the hint. The status is returned so that callers can report and leave in one statement.
    err << "vpry: " << EscapeControls(problem) << "\nTry 'vpry --help'.\n" << std::flush;
    return kExitUsage;
}

void ReportPathProblem(const std::string& nativePath, const std::string& reason, std::ostream& err)
{
    // The path is converted first because EscapeControls reads its input as UTF-8 and would turn
    // other bytes into octal. `reason` is printed as it stands, so a caller that puts names into
    // it has to escape them beforehand.
    err << "vpry: " << EscapeControls(NativeToUtf8(nativePath)) << ": " << reason << '\n' << std::flush;
}

// `args` starts at the command, without the program's name. The early returns for usage errors
// skip the output check at the end, as nothing has been written to `out` on those paths.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    int status;
    // Comes before the table lookup because "help" is not a command in the table and would be
    // reported as unknown.
    if (!args.empty() && (IsLongOption(args[0], "help") || args[0] == "-h" || args[0] == "help")) {
        // vpry --help COMMAND: that command's own help.
        if (args.size() > 2)
            return ReportUsageError("--help takes at most one COMMAND", err);
        // With --help alone this is end(), which must not be dereferenced; the size tests below
        // see to that.
        const auto command = args.size() == 2 ? Commands().find(args[1]) : Commands().end();
        if (args.size() == 2 && command == Commands().end())
            return ReportUsageError("unknown command '" + args[1] + "'", err);
        out << (args.size() == 2 ? command->second.usage : UsageText());
        status = kExitOk;
    } else if (args.size() == 1 && IsLongOption(args[0], "version")) {
        // Reached only when --version stands alone. With anything after it, the argument goes on
        // to the lookup and is reported as an unknown command.
        out << "vpry " VAULTPRY_VERSION "\n";
        status = kExitOk;
    } else if (args.empty()) {
        return ReportUsageError("no command given", err);
    } else {
        const auto command = Commands().find(args[0]);
        if (command == Commands().end())
            return ReportUsageError("unknown command '" + args[0] + "'", err);
        // The empty case has been dealt with above, so begin() + 1 is valid. It drops the
        // command's name: `pack SRC -o NEW` hands Pack the three words after "pack". With no more
        // words the command gets an empty vector.
        status = command->second.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    // A stream buffer that holds text back may fail only when flushed, so this must come before
    // the test of `out`.
    out.flush();
    // A failed write overrides the command's own status, so a command that returned 0 still ends
    // in failure when its output was lost.
    return out ? status : ReportOutputFailure(out, err);
}

}  // namespace vpry
