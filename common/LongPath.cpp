/*
 * Converts between the two forms by swapping prefixes of the text, without asking the file system.
 */
#include "LongPath.h"

namespace {

const std::wstring kLongPrefix = LR"(\\?\)";
const std::wstring kLongSharePrefix = LR"(\\?\UNC\)";
const std::wstring kSharePrefix = LR"(\\)";

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::wstring LongPathForm(const std::wstring& fullPath)
{
    // Tested first, since the long prefix also begins with the two backslashes of a share.
    if (StartsWith(fullPath, kLongPrefix))
        return fullPath;
    if (StartsWith(fullPath, kSharePrefix))
        return kLongSharePrefix + fullPath.substr(kSharePrefix.size());
    return kLongPrefix + fullPath;
}

std::wstring ShortPathForm(const std::wstring& path)
{
    // The longer prefix goes first: matching the shorter one would leave "UNC\s\a".
    if (StartsWith(path, kLongSharePrefix))
        return kSharePrefix + path.substr(kLongSharePrefix.size());
    if (StartsWith(path, kLongPrefix))
        return path.substr(kLongPrefix.size());
    return path;
}
