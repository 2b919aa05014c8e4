/*
 * Writes one archive entry to a new folder and asks the desktop to open it. OpenEntry finds the
 * entry's index, builds a one-step plan around it, runs the job, and goes on to the desktop only
 * if the result is complete.
 */
#include "EntryOpener.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "DesktopOpener.h"
#include "ExtractionJob.h"
#include "SessionFolder.h"
#include "framework/Message.h"
#include "framework/WaitCursor.h"

namespace {

// The entry's place among the archive's entries, which a plan names.
bool IndexOf(const CArchiveFile& archive, const CArchiveEntry& entry, std::uint32_t* index)
{
    const auto& entries = archive.GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Compares addresses, not names, so the entry must be a reference into this archive's own
        // list; a copy is not found, and OpenEntry then returns empty without a message.
        if (&entries[i] == &entry) {
            *index = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

QString OpenEntry(const CArchiveFile& archive, const CArchiveEntry& entry)
{
    std::uint32_t index = 0;
    if (!archive.IsOpen() || !IndexOf(archive, entry, &index))
        return QString();
    const QString folder = NewSessionSubfolder(QStringLiteral("open"));
    if (folder.isEmpty()) {
        AfxMessageBox("Could not create directory " + QDir::tempPath().toStdString());
        return QString();
    }

    ExtractionPlan plan;
    ExtractionStep write;
    write.kind = ExtractionStep::Kind::WriteFiles;
    write.directory = ExtractionStep::kInTarget;
    // A vector of one element holding `index`, not the pair 1 and `index`.
    write.entries = std::make_shared<const std::vector<std::uint32_t>>(1, index);
    plan.steps.push_back(std::move(write));
    plan.files = 1;
    plan.bytes = entry.GetSize();
    ExtractionResult result;
    {
        // The block ends the wait cursor and the job before any message box appears; `result` is
        // declared outside to outlive them.
        WaitCursor wait;
        ExtractionJob job(archive, std::move(plan), QFile::encodeName(folder).toStdString());
        job.SetWorkers(1);
        result = job.Run();
    }
    if (result.targetUnusable) {
        AfxMessageBox("Could not create directory " + folder.toStdString());
        return QString();
    }
    if (result.notEnoughSpace) {
        AfxMessageBox(NotEnoughSpaceText(result.bytesNeeded, result.bytesFree));
        return QString();
    }
    for (const ExtractionFailure& failure : result.failures)
        AfxMessageBox(FailureText(failure, DirectoryWording::Create));
    // Tested apart from the failure list, so an incomplete result opens nothing even if no failure
    // was listed.
    if (!result.Complete())
        return QString();

    // The path is rebuilt from the entry's name, so it must match the name under which the job
    // writes the file.
    const QString path = QDir(folder).filePath(ArchiveTextToQString(entry.GetName()));
    // Success may mean only that xdg-open started; a later failure is reported by DesktopOpener,
    // after this path has been returned.
    if (!OpenWithDesktop(QUrl::fromLocalFile(path))) {
        AfxMessageBox("Could not open " + path.toStdString());
        return QString();
    }
    return path;
}
