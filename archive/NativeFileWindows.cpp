#include "NativeFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "PortableName.h"

std::FILE* OpenForReading(const std::string& utf8Path)
{
    return _wfopen(Widen(utf8Path).c_str(), L"rb");
}

std::FILE* CreateNewFile(const std::string& utf8Path)
{
    // The C library that mingw links ignores fopen's "x": only the open flags
    // make the creation exclusive.
    const int fd = _wopen(Widen(utf8Path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file)
        _close(fd);
    return file;
}

int DescriptorOf(std::FILE* file)
{
    return _fileno(file);
}

bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool SystemHoldsName(const std::string& name)
{
    return IsPortableName(name);
}
