#pragma once
// What vpry needs of the system it runs on, one source file per platform:
// its arguments as UTF-8, writes to a file descriptor, whether standard
// error is a terminal, and the signals it answers itself.
#include <string>
#include <vector>

namespace vpry {

// The command's arguments (without the program's name) as UTF-8. Windows
// hands `argv` over in the ANSI code page, which cannot hold most names: the
// wide command line is read there instead, the console set to show UTF-8,
// and standard output set to take bytes as they are.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// A reader that goes away, and a file-size limit, then show as writes that
// fail with their reason (EPIPE, EFBIG) instead of signals that end vpry
// mid-line or with a file half written. Nothing to do where the system has
// no such signals.
void IgnoreSignalsOfFailedWrites();
// write(2): the bytes written, or -1 with errno set.
long WriteToDescriptor(int fd, const char* data, unsigned size);
// True when `fd` is a terminal.
bool DescriptorIsTerminal(int fd);

}  // namespace vpry
