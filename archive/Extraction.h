#pragma once
// The extraction engine: copies files and folder trees out of an open archive
// into the current directory. Folders are identified by name alone; every
// failure is shown through AfxMessageBox and the extraction goes on.
#include <string>

#include "ArchiveFile.h"

// The folder test shared with the file list: `folderName` occurs,
// case-sensitively, in the last component of the entry's folder path
// (backslash included). False for a file of the top-level listing.
bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName);

// The first folder named exactly `name`, depth first from `start`; null when
// none (or no start).
CArchiveFolder* FindFolderByName(CArchiveFolder* start, const std::string& name);

// Writes every entry that passes IsEntryInFolder into the current directory.
void ExtractFolderFiles(CArchiveFile& archive, const std::string& folderName);

// Creates and enters the directory `folderName`, extracts its files and,
// recursively, its sub-folders, and returns to the directory it started in.
// `creationFailureText` prefixes the message for a directory that cannot be
// created ("Could not make directory " or "Could not create directory ").
void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText);
