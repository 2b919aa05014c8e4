#include "CommandLine.h"

namespace vpry {
namespace {

const OptionSpec* FindLong(const std::vector<OptionSpec>& specs, std::string_view name)
{
    for (const OptionSpec& spec : specs) {
        if (spec.longName == name)
            return &spec;
    }
    return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& specs, char name)
{
    for (const OptionSpec& spec : specs) {
        if (spec.shortName != 0 && spec.shortName == name)
            return &spec;
    }
    return nullptr;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, CommandLine& line,
                      std::string& problem)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.operands.push_back(arg);  // "-" alone is an operand too
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        const bool isLong = arg[1] == '-';
        std::string_view name;
        const OptionSpec* spec;
        std::string shown;
        bool valueAttached = false;
        std::string value;
        if (isLong) {
            const std::size_t equals = arg.find('=');
            name = std::string_view(arg).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            spec = FindLong(specs, name);
            shown = "--" + std::string(name);
            if (equals != std::string::npos) {
                valueAttached = true;
                value = arg.substr(equals + 1);
            }
        } else {
            spec = FindShort(specs, arg[1]);
            shown = arg.substr(0, 2);
            if (arg.size() > 2) {
                valueAttached = true;
                value = arg.substr(2);
            }
        }
        if (!spec) {
            problem = "unknown option " + (isLong ? shown : arg);
            return false;
        }
        if (!spec->takesValue && valueAttached) {
            problem = isLong ? shown + " takes no value" : "unknown option " + arg;
            return false;
        }
        if (spec->takesValue && !valueAttached) {
            if (i + 1 == args.size()) {
                problem = shown + " needs a value";
                return false;
            }
            value = args[++i];
        }
        line.options.push_back({spec->longName, value});
    }
    return true;
}

}  // namespace vpry
