#pragma once
// The extraction engine: copies files and folder trees out of an open archive
// into the current directory. Folders are identified by name alone; every
// failure is shown through AfxMessageBox and the extraction goes on.
//
// Names passed in are archive names (Windows-1252 bytes); messages show them
// as UTF-8. An archive name is only ever used as one path component inside
// the current directory (IsSingleComponentName): nothing is written outside
// the directory an extraction starts in.
//
// Messages, each with the name appended:
//   creation-failure text    a folder's directory cannot be made (it exists,
//                            or its name is not a single path component)
//   "Could not change to directory "   a made directory cannot be entered,
//                            or the way back fails (then the saved path)
//   "Could not create file "  a file's name is not a single path component,
//                            or its file cannot be created
//   "Could not read file "    the archive holds fewer bytes than the entry says
//   "Could not write file "   the disk refused the bytes (full, size limit)
//   "Not enough memory for file "   no buffer for the file's data
// After a failed copy no file of that name is left that was not there before,
// and a file that was there keeps its old contents.
#include <string>

#include "ArchiveFile.h"

// True when `name` can be used as one path component: not empty, not . or ..,
// and free of backslash, slash and colon (a drive designator). On Windows it
// must also be a name the system holds as written (IsPortableName).
bool IsSingleComponentName(const std::string& name);

// The folder test shared with the file list: `folderName` occurs,
// case-sensitively, in the last component of the entry's folder path
// (backslash included). False for a file of the top-level listing.
bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName);

// The first folder named exactly `name`, depth first from `start` (a folder
// before its sub-folders); null when none (or no start). Walks the tree.
CArchiveFolder* FindFolderByName(CArchiveFolder* start, const std::string& name);

// Writes every entry that passes IsEntryInFolder into the current directory,
// in reading order, each under its bare name.
void ExtractFolderFiles(CArchiveFile& archive, const std::string& folderName);

// Creates and enters the directory `folderName`, extracts its files and,
// recursively, the sub-folders of the first folder of that name (searched
// from the root), and returns to the directory it started in.
// `creationFailureText` prefixes the message for a directory that cannot be
// created ("Could not make directory " or "Could not create directory ").
// Within one call (all its levels together) the sub-folders of any folder
// found by name are visited at most once: a folder found again (named like
// one of its ancestors, or like a folder an earlier branch went through)
// gets its directory and files, but its sub-folders are not visited again.
// So one call makes at most one directory more than the archive has folder
// records, however the names repeat.
void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText);
