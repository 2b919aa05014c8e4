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
        {"list", List},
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
           "  --help         this text\n"
           "\n"
           "Names are printed as UTF-8. Messages go to standard error.\n"
           "Exit status: 0 done, 1 the archive could not be opened, 2 usage error.\n";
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
