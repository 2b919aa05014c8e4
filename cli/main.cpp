#include <csignal>
#include <iostream>

#include "StandardOutput.h"
#include "Vpry.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "NativeFile.h"
#endif

namespace {

#ifdef _WIN32
// vpry takes and prints UTF-8 on every platform. Windows hands `argv` over in
// the ANSI code page, which cannot hold most names: the wide command line is
// read instead. The console shows what is printed as UTF-8.
std::vector<std::string> Arguments(int, char**)
{
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args.push_back(Narrow(wide[i]));
        LocalFree(wide);
    }
    return args;
}
#else
std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGPIPE
    // A reader that goes away shows as a failed write (EPIPE), which vpry
    // answers quietly with status 1, instead of killing vpry mid-line.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // Standard output takes bytes as they are: in text mode Windows would
    // turn each LF of a file that cat writes into CR LF.
    _setmode(1, _O_BINARY);
#endif
#ifdef SIGXFSZ
    // A file-size limit is then a write that fails with its message, never
    // a process killed with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    vpry::FileDescriptorBuffer standardOutput(1);
    std::ostream out(&standardOutput);
    return vpry::Run(Arguments(argc, argv), out, std::cerr);
}
