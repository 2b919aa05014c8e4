#pragma once
// Open on a file of the list: the file is written, by the extraction job,
// into a fresh sub-folder of the session folder under its own name, and
// handed to the desktop (OpenWithDesktop), which starts its default program.
//
// Exactly the entry given is written, also when other folders hold files of
// the same name. The job runs on the calling thread with the wait cursor:
// one file, so the window is held only for the time its bytes take.
// Failures are shown through AfxMessageBox: the job's own message, or
// "Could not open " + the written file's path when no program took it.
#include <QString>

class CArchiveEntry;
class CArchiveFile;

// The written file's path, or empty when nothing was opened.
QString OpenEntry(const CArchiveFile& archive, const CArchiveEntry& entry);
