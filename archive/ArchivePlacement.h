#pragma once
// How a finished archive gets its name, in one source file per platform
// (ArchivePlacementPosix.cpp, ArchivePlacementWindows.cpp): the system's
// PlacementCalls (ArchiveWriter.h) and the naming of an unnamed archive.
#include <cstdio>
#include <string>

// Names the unnamed `file` `destination`, which must be free. False with
// `error` set when it cannot; always false where the system makes no
// unnamed files (Windows).
bool NameUnnamed(std::FILE* file, const std::string& destination, const std::string& shown, std::string& error);
