#pragma once
// Writing a new archive from a folder on disk (the reverse of extraction,
// for `vpry pack`). The result reads back to exactly the scanned tree: the
// top-level listing holds the root folder alone, every listing follows in
// depth-first order, then every file's data in reading order.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
    // The system's calls, with `renameCalls` under the move (POSIX only: on
    // Windows a call fails to link).
    static PlacementCalls On(RenameCalls renameCalls);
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

// The steps every new archive shares (pack, and saving a changed archive).

// False with `error` set when `archivePath` is empty or names something that
// exists (even a dangling symbolic link).
bool NewArchivePathFree(const std::string& archivePath, std::string& error);
// False with `error` set when an archive of `totalSize` bytes would reach
// the 2^31 bytes the format can address.
bool FitsPositionLimit(std::uint64_t totalSize, std::string& error);

// Writes the new file `archivePath` as PackFolder does (unnamed or under a
// temporary name until whole, never over an existing file, nothing left
// behind on failure): `write` writes the whole archive from the start into
// the stream it is given (fully buffered) and returns false with `error` set
// when it cannot. False with `error` set when anything fails.
bool WriteNewArchive(const std::string& archivePath, const std::function<bool(std::FILE*, std::string&)>& write,
                     std::string& error, const PlacementCalls& calls = PlacementCalls::System());

// Appends one record (ArchiveFormat) to `out`; false with `error` set when
// the write fails.
bool PutRecord(std::FILE* out, const std::string& name, std::uint8_t type, std::uint64_t size, std::uint64_t offset,
               std::string& error);

// Appends the `size` bytes of the disk file `source` to `out`, through
// `buffer` (not empty); false with `error` set when it cannot be read, holds
// another size than `size` now, or the write fails. `wrote`, when given, is
// told the size of each piece (one buffer at most) once it is written; when
// it returns false the copy stops there and returns false (`wrote` has set
// `error`).
bool CopyDiskFile(const std::filesystem::path& source, std::uint64_t size, std::FILE* out, std::vector<char>& buffer,
                  std::string& error, const std::function<bool(std::uint64_t)>& wrote = nullptr);
