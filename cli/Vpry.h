#pragma once
// vpry's commands. Every message the browser would show in a box goes to
// `err`, one per line; `out` carries only the listing.
#include <ostream>
#include <string>
#include <vector>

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

// The usage text, for --help and for usage errors.
const char* UsageText();

}  // namespace vpry
