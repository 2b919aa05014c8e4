#pragma once
// Vaultpry's private temporary folder: files written for Open and for drags
// out of the list live in sub-folders of it until the program ends, so a
// program or file manager still reading one is never pulled from under.
// Made on first use in the system's temporary folder, readable by the user
// alone; removed with all it holds by RemoveSessionFolder (main() calls it
// at the end) or at the latest when the process exits normally.
// User-interface thread only.
#include <QString>

// A new, empty sub-folder of the session folder, named `prefix` plus a
// unique suffix; empty when it cannot be made.
QString NewSessionSubfolder(const QString& prefix);

// The session folder; empty before the first NewSessionSubfolder.
QString SessionFolderPath();

// Removes the session folder and everything in it.
void RemoveSessionFolder();
