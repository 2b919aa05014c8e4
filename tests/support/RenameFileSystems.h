#pragma once
// File systems that tests cannot mount but renames must cope with, played by
// replacing the rename's system calls.
#ifndef _WIN32
#include <cerrno>

#include "NoReplaceRename.h"

enum class FileSystem {
    Normal,            // renames without replacing
    RefusesNoReplace,  // refuses the no-replace flag (NFS, some FUSE, old kernels)
    NoHardLinks,       // neither the flag nor hard links (FAT, exFAT, some shares)
};

inline RenameCalls CallsFor(FileSystem fileSystem)
{
    RenameCalls calls = RenameCalls::System();
    if (fileSystem != FileSystem::Normal)
        calls.renameNoReplace = [](int, const char*, const char*) { return EINVAL; };
    if (fileSystem == FileSystem::NoHardLinks)
        calls.link = [](int, const char*, const char*) { return EPERM; };
    return calls;
}
#endif
