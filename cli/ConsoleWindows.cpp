#include "Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>  // before shellapi.h, which needs its types

#include <shellapi.h>

#include "WideText.h"

namespace vpry {

std::vector<std::string> ProgramArguments(int, char**)
{
    SetConsoleOutputCP(CP_UTF8);
    // Standard output takes bytes as they are: in text mode Windows would
    // turn each LF of a file that cat writes into CR LF.
    _setmode(1, _O_BINARY);
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args.push_back(Narrow(wide[i]));
        LocalFree(wide);
    }
    return args;
}

void IgnoreSignalsOfFailedWrites() {}

long WriteToDescriptor(int fd, const char* data, unsigned size)
{
    return _write(fd, data, size);
}

bool DescriptorIsTerminal(int fd)
{
    return _isatty(fd) != 0;
}

}  // namespace vpry
