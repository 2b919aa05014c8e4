/*
 * Paths reach the C library byte for byte, with no conversion.
 */
#include "NativeFile.h"

#include <unistd.h>

std::FILE* OpenForReading(const std::string& utf8Path)
{
    return std::fopen(utf8Path.c_str(), "rb");
}

std::FILE* CreateNewFile(const std::string& utf8Path)
{
    // The "x" makes creation exclusive: an existing name fails instead of being truncated.
    return std::fopen(utf8Path.c_str(), "wbx");
}

int DescriptorOf(std::FILE* file)
{
    return ::fileno(file);
}

bool IsPathSeparator(char c)
{
    return c == '/';
}

bool SystemHoldsName(const std::string&)
{
    return true;
}
