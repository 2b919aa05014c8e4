#pragma once
// Open on a file: the file is written, by the runner's job (progress,
// Cancel, every refusal and failure with its reason), into a fresh
// sub-folder of the session folder under its own name, and then handed to
// the desktop (OpenWithDesktop), which starts its default program.
//
// Exactly the entry given is written, also when other folders hold files of
// the same name. Failures are shown through AfxMessageBox: the runner's
// messages, or "Could not open " + the written file's path when no program
// took it.
#include <functional>

#include <QString>

class CArchiveEntry;
class CArchiveFile;
class ExtractionRunner;

// Starts writing `entry` of `archive` with `runner`; once it is written and
// handed over, `opened` is told its path. False when nothing was started
// (another job runs, the entry is not the archive's, no folder could be made).
bool OpenEntry(ExtractionRunner& runner, const CArchiveFile& archive, const CArchiveEntry& entry,
               std::function<void(const QString& path)> opened = nullptr);
