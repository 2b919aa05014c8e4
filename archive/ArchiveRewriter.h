#pragma once
// Saving a changed archive (ChangeSet) as a new file, written the way pack
// writes (WriteNewArchive: unnamed or under a temporary name until whole,
// never over an existing file, nothing left behind). The layout is laid anew
// as pack lays it: the top-level listing (its files, then its folders), every
// folder's listing depth first, then every file's data in reading order.
// The data of files the changes did not touch are copied from the open
// archive by position, runs that lie side by side in one piece: with
// copy_file_range where the file system can (Linux), else through a 1 MiB
// buffer; never whole into memory. Files added or replaced are read from disk
// as pack reads them. The source archive is only read.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "ArchiveWriter.h"

class ChangeSet;

// How a caller on another thread follows a save and stops it. Both optional.
struct SaveControl {
    // Told on the saving thread after each piece of at most 1 MiB: the bytes
    // of the new archive written so far, of its whole size.
    std::function<void(std::uint64_t written, std::uint64_t total)> progress;
    // Looked at before each piece; once true, the save stops with
    // kSaveCancelled and leaves nothing behind.
    const std::atomic<bool>* cancel = nullptr;
};

// The error of a save stopped through SaveControl::cancel.
inline constexpr const char* kSaveCancelled = "Saving cancelled.";

// Writes the archive `changes` describe to the new file `archivePath`
// (UTF-8). False with `error` naming the cause, and nothing written, when
// `archivePath` exists or is empty, the archive is closed, it was not read
// whole (LoadReport::ReadWhole) unless `force` (then what was read is
// written), a file's data lie beyond the archive's end, or the result would
// reach 2 GiB; false with nothing left behind when reading or writing fails,
// or when `control` cancels it.
bool SaveChangedArchive(const ChangeSet& changes, const std::string& archivePath, std::string& error,
                        bool force = false, const PlacementCalls& calls = PlacementCalls::System(),
                        const SaveControl& control = SaveControl());
