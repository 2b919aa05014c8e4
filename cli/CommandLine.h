#pragma once
// The command-line conventions every vpry command shares, as getopt_long
// gives them (glibc and mingw-w64 both have it). Options may come before,
// between and after the operands; "--" ends them, so that a name beginning
// with "-" can follow. A long option may be shortened to any unique prefix
// (--dir=T) and takes its value as --name=VALUE or --name VALUE, a short one
// as -C VALUE or -CVALUE. --help and -h ask for the command's help. With
// POSIXLY_CORRECT set in the environment, options end at the first operand,
// as for every getopt_long program. Not reentrant: getopt_long keeps its
// state in globals.
#include <string>
#include <string_view>
#include <vector>

namespace vpry {

struct OptionSpec {
    std::string_view longName;  // without the dashes; a literal (it must end in a zero)
    char shortName;             // 0 when there is none
    bool takesValue;
};

struct GivenOption {
    std::string_view longName;  // identifies the option
    std::string value;          // empty for an option without a value
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
    bool help = false;
};

// Parses `args` against `specs`. On a usage error (an unknown or ambiguous
// option, a missing value, a value for an option that takes none) returns
// false with `problem` saying which.
bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, CommandLine& line,
                      std::string& problem);

// The last ParseCommandLine took an operand beginning with "-" after the
// first operand as an operand because POSIXLY_CORRECT is set: a usage
// error then says so.
bool OptionTakenAsOperand();

}  // namespace vpry
