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
#include <string>

#include "ArchiveWriter.h"

class ChangeSet;

// Writes the archive `changes` describe to the new file `archivePath`
// (UTF-8). False with `error` naming the cause, and nothing written, when
// `archivePath` exists or is empty, the archive is closed, it was not read
// whole (LoadReport::ReadWhole) unless `force` (then what was read is
// written), a file's data lie beyond the archive's end, or the result would
// reach 2 GiB; false with nothing left behind when reading or writing fails.
bool SaveChangedArchive(const ChangeSet& changes, const std::string& archivePath, std::string& error,
                        bool force = false, const PlacementCalls& calls = PlacementCalls::System());
