#pragma once
// The extraction entry points the browser's panes call while they still
// enter the target folder themselves: each plans its request
// (ExtractionPlan.h), runs it as a job (ExtractionJob.h) on the current
// directory, and shows each failure through AfxMessageBox, in plan order,
// with the texts the panes have always shown. The current directory is
// read, never changed. New callers run ExtractionJob themselves and show
// its result as they see fit.
//
// Names passed in are archive names (Windows-1252 bytes).
#include <string>

#include "ArchiveFile.h"
#include "ExtractionPlan.h"

// The directory `folderName` in the current directory with the folder's files
// and, recursively, the sub-folders of the first folder of that name.
// `creationFailureText` prefixes the message for a directory that cannot be
// made ("Could not make directory " or "Could not create directory ").
void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText);
