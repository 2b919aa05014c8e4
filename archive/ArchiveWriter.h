#pragma once
// Writing a new archive from a folder on disk (the reverse of extraction,
// for `vpry pack`). The result reads back to exactly the scanned tree: the
// top-level listing holds the root folder alone, every listing follows in
// depth-first order, then every file's data in reading order.
#include <cstdio>
#include <functional>
#include <string>

#include "NoReplaceRename.h"

// The system calls that put a finished archive in place, each returning 0 or
// the errno of its failure. Tests replace them to play file systems without
// unnamed files or hard links (FAT, exFAT, some FUSE file systems) and
// programs that take the archive's name meanwhile.
struct PlacementCalls {
    // A file without a name, open for writing, in the folder of
    // `destination`; null where the system cannot make one (Linux with
    // O_TMPFILE only). It is named by a link that never replaces.
    std::function<std::FILE*(const std::string& destination)> createUnnamed;
    // Moves the temporary `from` to `to`, never replacing: EEXIST when `to`
    // exists (RenameNoReplace, which on Linux falls back to a look and a
    // rename where the file system has neither the no-replace flag nor
    // hard links).
    std::function<int(const std::string& from, const std::string& to)> place;
    // Tests only: called between the scan of the source tree and the first
    // file read, to change the tree as another program could meanwhile.
    std::function<void()> scanned;

    static PlacementCalls System();
#ifndef _WIN32
    // The system's calls, with `renameCalls` under the move.
    static PlacementCalls On(RenameCalls renameCalls);
#endif
};

// Packs the folder `sourceDir` into the new file `archivePath` (UTF-8
// paths). The archive is written as a file without a name (Linux, where the
// file system can; elsewhere a temporary file beside `archivePath`) and named
// or moved into place only when complete, never over an existing file. File
// data are streamed through a small buffer. False with `error` naming the
// cause when the tree cannot be packed (see ScanPackTree), `archivePath`
// exists already, the archive would reach 2^31 bytes, a file changed size
// while being packed, or reading or writing fails; then no file is left
// behind.
bool PackFolder(const std::string& sourceDir, const std::string& archivePath, std::string& error,
                const PlacementCalls& calls = PlacementCalls::System());
