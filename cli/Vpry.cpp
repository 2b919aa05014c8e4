#include "Vpry.h"

#include <functional>
#include <map>

#include "Message.h"

namespace vpry {
namespace {

using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

const std::map<std::string, Command>& Commands()
{
    static const std::map<std::string, Command> commands = {
        {"extract", Extract},
        {"list", List},
        {"pack", Pack},
        {"tree", Tree},
    };
    return commands;
}

// Routes the core's messages to `err` while a command runs.
class MessagesTo {
public:
    explicit MessagesTo(std::ostream& err)
        : m_previous(SetMessageBoxHandler([&err](const std::string& text, MessageIcon) { err << text << '\n' << std::flush; }))
    {
    }
    ~MessagesTo() { SetMessageBoxHandler(std::move(m_previous)); }

private:
    MessageBoxHandler m_previous;
};

}  // namespace

const char* UsageText()
{
    return "Usage: vpry COMMAND ARGUMENTS\n"
           "\n"
           "Commands:\n"
           "  list ARCHIVE   one line per file, in reading order:\n"
           "                 size, offset, folder path and name, separated by tabs\n"
           "  tree ARCHIVE   one line per folder, depth first: the folder's path\n"
           "  extract ARCHIVE -C TARGET [--folder NAME]... [--file NAME]...\n"
           "                 extracts into the existing folder TARGET, as Vaultpry's\n"
           "                 file list does: each folder NAME (in the order given) as\n"
           "                 a directory with its files and sub-folders, then each\n"
           "                 file NAME (the first file of that name, ignoring case).\n"
           "                 With neither option: the root folder's whole tree.\n"
           "                 Never overwrites a directory; overwrites files.\n"
           "  pack SOURCE_DIR -o ARCHIVE\n"
           "                 writes the new archive ARCHIVE holding the folder\n"
           "                 SOURCE_DIR (the root folder) with every file and folder\n"
           "                 below it; names must be Windows-1252, 32 bytes at most.\n"
           "                 Never overwrites ARCHIVE.\n"
           "  --help         this text\n"
           "\n"
           "Names are printed and given as UTF-8. Messages go to standard error.\n"
           "Exit status: 0 done, 1 a message was shown (list, tree: the archive could\n"
           "not be opened; pack: nothing was written), 2 usage error, 130 extract was\n"
           "interrupted with Ctrl+C (the files written are whole).\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << UsageText();
        return kExitOk;
    }
    if (args.empty()) {
        err << UsageText();
        return kExitUsage;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        err << "vpry: unknown command '" << args[0] << "'\n\n" << UsageText();
        return kExitUsage;
    }
    MessagesTo messages(err);
    return command->second(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

}  // namespace vpry
