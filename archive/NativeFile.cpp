/*
 * Converts between UTF-8 strings and filesystem paths with the library's explicit UTF-8 functions.
 */
#include "NativeFile.h"

namespace fs = std::filesystem;

fs::path NativePath(const std::string& utf8)
{
    return fs::u8path(utf8);
}

std::string Utf8Path(const fs::path& path)
{
    return path.u8string();
}
