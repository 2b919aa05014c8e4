#include <csignal>
#include <iostream>

#include "StandardOutput.h"
#include "Vpry.h"

int main(int argc, char** argv)
{
#ifdef SIGPIPE
    // A reader that goes away shows as a failed write (EPIPE), which vpry
    // answers quietly with status 1, instead of killing vpry mid-line.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
#ifdef SIGXFSZ
    // A file-size limit is then a write that fails with its message, never
    // a process killed with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    vpry::FileDescriptorBuffer standardOutput(1);
    std::ostream out(&standardOutput);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vpry::Run(args, out, std::cerr);
}
