#include <csignal>
#include <iostream>

#include "Vpry.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
#ifdef SIGXFSZ
    // A file-size limit is then a write that fails with its message, never
    // a process killed with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = vpry::Run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
