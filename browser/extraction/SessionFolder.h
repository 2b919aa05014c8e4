#pragma once
// Vaultpry's private temporary folder: files written for Open and for drags
// out of the list live in sub-folders of it until the program ends, so a
// program or file manager still reading one is never pulled from under.
// Made on first use in the system's temporary folder, readable by the user
// alone, and locked (a QLockFile inside it) for as long as this process
// holds it; removed with all it holds by RemoveSessionFolder (main() calls it
// at the end) or at the latest when the process exits normally. The folders
// of processes that ended without removing theirs (killed, crashed) are
// removed by RemoveStaleSessionFolders, which main() calls at start.
// User-interface thread only.
#include <QString>

// A new, empty sub-folder of the session folder, named `prefix` plus a
// unique suffix; empty when it cannot be made.
QString NewSessionSubfolder(const QString& prefix);

// The session folder; empty before the first NewSessionSubfolder.
QString SessionFolderPath();

// Removes the session folder and everything in it.
void RemoveSessionFolder();

// Removes, from `temporaryFolder` (default: the system's), the session
// folders of this user whose process has ended: their lock is stale, or they
// hold no lock and were last changed a day ago or more (a process killed
// between making its folder and locking it). A folder another running
// Vaultpry holds, a link, or anything not made by this user is left alone.
// Returns how many it removed.
int RemoveStaleSessionFolders(const QString& temporaryFolder = QString());
