/*
 * Meets vpry's system needs with direct POSIX calls, the arguments being taken over byte for byte.
 */
#include "Console.h"

#include <csignal>

#include <unistd.h>

namespace vpry {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    // Leaves out argv[0], so argc must be at least 1.
    return std::vector<std::string>(argv + 1, argv + argc);
}

void IgnoreSignalsOfFailedWrites()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

long WriteToDescriptor(int fd, const char* data, unsigned size)
{
    return static_cast<long>(::write(fd, data, size));
}

bool DescriptorIsTerminal(int fd)
{
    return ::isatty(fd) != 0;
}

}  // namespace vpry
