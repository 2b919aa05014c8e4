#pragma once
// vpry's commands. Every message goes to `err`, one per line starting
// "vpry: ", its control characters escaped; `out` carries only the listing
// or the files' bytes. A failed write to `out` ends the command with status 1 and a
// message (none when the reader went away: a closed pipe).
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace vpry {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // Ctrl+C: 128 + SIGINT, as shells report it

// Runs one command line (without the program name) and returns the exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One command: its arguments after the command's name.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Tree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Cat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Delete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Rename(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Grep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of all commands, for vpry --help and unknown commands.
const char* UsageText();

// Parses a command's arguments. False when the command is answered already:
// its help was asked for (written to `out`, `status` 0) or the arguments are
// wrong (UsageError, `status` 2).
bool ParseCommand(const char* command, const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                  CommandLine& line, std::ostream& out, std::ostream& err, int& status);

// A usage error of `command`: writes "vpry: COMMAND: PROBLEM" and
// "Try 'vpry --help'." to `err` and returns the usage status.
int UsageError(const char* command, const std::string& problem, std::ostream& err);
// The same without a command: "vpry: PROBLEM" and the hint.
int ReportUsageError(const std::string& problem, std::ostream& err);

// "vpry: PATH: REASON" with the path's control characters escaped.
void ReportPathProblem(const std::string& nativePath, const std::string& reason, std::ostream& err);

}  // namespace vpry
