#include "CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <cstdlib>

namespace vpry {
namespace {

bool g_optionTakenAsOperand = false;

// getopt_long's value for the option at `index` of the specs: its short
// name, or a number past every character for a long-only option.
constexpr int kLongOnly = 256;
constexpr int kHelp = 'h';

// How the user wrote the option `spec`, for a message: -C or --directory.
std::string Shown(const OptionSpec& spec, const std::string& written)
{
    if (spec.shortName != 0 && written.rfind("--", 0) != 0)
        return std::string("-") + spec.shortName;
    return "--" + std::string(spec.longName);
}

// The long options that `written` ("--dir=x") may stand for: the one named
// exactly, or every one it is a prefix of.
std::vector<std::string_view> Candidates(const std::vector<OptionSpec>& specs, const std::string& written)
{
    const std::string name =
        written.substr(2, written.find('=') == std::string::npos ? std::string::npos : written.find('=') - 2);
    std::vector<std::string_view> names = {"help"};
    for (const OptionSpec& spec : specs)
        names.push_back(spec.longName);
    if (std::find(names.begin(), names.end(), name) != names.end())
        return {name == "help" ? names[0] : *std::find(names.begin(), names.end(), name)};
    std::vector<std::string_view> candidates;
    for (std::string_view candidate : names) {
        if (candidate.substr(0, name.size()) == name)
            candidates.push_back(candidate);
    }
    return candidates;
}

// The problem getopt_long found with `written` (returned as '?').
std::string Problem(const std::vector<OptionSpec>& specs, const std::string& written, int optionValue)
{
    if (written.rfind("--", 0) == 0) {
        const std::string name = written.substr(0, written.find('='));
        const auto candidates = Candidates(specs, written);
        if (candidates.size() == 1)
            return "--" + std::string(candidates[0]) + " takes no value";
        if (candidates.size() > 1) {
            std::string problem = "ambiguous option " + name + " (could be";
            for (std::size_t i = 0; i < candidates.size(); ++i)
                problem += (i ? ", --" : " --") + std::string(candidates[i]);
            return problem + ")";
        }
        return "unknown option " + name;
    }
    return "unknown option -" + std::string(1, static_cast<char>(optionValue ? optionValue : '?'));
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, CommandLine& line,
                      std::string& problem)
{
    // getopt_long permutes the vector it is given: it gets copies.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    std::string program = "vpry";
    argv.push_back(program.data());
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::string shortOptions = ":h";  // ':' first: a missing value is told apart
    std::vector<option> longOptions;
    longOptions.push_back({"help", no_argument, nullptr, kHelp});
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const OptionSpec& spec = specs[i];
        const int value = spec.shortName != 0 ? spec.shortName : kLongOnly + static_cast<int>(i);
        if (spec.shortName != 0)
            shortOptions += std::string(1, spec.shortName) + (spec.takesValue ? ":" : "");
        longOptions.push_back(
            {spec.longName.data(), spec.takesValue ? required_argument : no_argument, nullptr, value});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    const int argc = static_cast<int>(argv.size() - 1);
    opterr = 0;
    optind = 0;  // starts afresh, also in a process that parsed before
    for (;;) {
        const int value = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (value == -1)
            break;
        // The option just taken (options come first once taken), or the
        // bundle of short options it is part of.
        const std::string written = argv[static_cast<std::size_t>(std::clamp(optind - 1, 1, argc - 1))];
        if (value == '?') {
            problem = Problem(specs, written, optopt);
            return false;
        }
        // mingw-w64's getopt_long answers a value given to an option that
        // takes none (--json=yes) as a missing value.
        if (value == ':' && written.rfind("--", 0) == 0 && written.find('=') != std::string::npos) {
            problem = Problem(specs, written, 0);
            return false;
        }
        if (value == ':') {
            const auto spec = std::find_if(specs.begin(), specs.end(), [](const OptionSpec& s) {
                return s.shortName != 0 ? s.shortName == optopt : false;
            });
            std::string shown;
            if (spec != specs.end()) {
                shown = Shown(*spec, written);
            } else if (optopt >= kLongOnly && static_cast<std::size_t>(optopt - kLongOnly) < specs.size()) {
                shown = "--" + std::string(specs[static_cast<std::size_t>(optopt - kLongOnly)].longName);
            } else {
                shown = written.substr(0, written.find('='));
            }
            problem = shown + " needs a value";
            return false;
        }
        if (value == kHelp) {
            line.help = true;
            continue;
        }
        const std::size_t index =
            value >= kLongOnly
                ? static_cast<std::size_t>(value - kLongOnly)
                : static_cast<std::size_t>(std::find_if(specs.begin(), specs.end(),
                                                        [value](const OptionSpec& s) { return s.shortName == value; }) -
                                           specs.begin());
        line.options.push_back({specs[index].longName, optarg ? std::string(optarg) : std::string()});
    }
    g_optionTakenAsOperand = false;
    for (int i = optind; i < argc; ++i) {
        const std::string operand = argv[static_cast<std::size_t>(i)];
        if (i > optind && operand.size() > 1 && operand[0] == '-' && std::getenv("POSIXLY_CORRECT"))
            g_optionTakenAsOperand = true;
        line.operands.push_back(operand);
    }
    return true;
}

bool OptionTakenAsOperand()
{
    return g_optionTakenAsOperand;
}

}  // namespace vpry
