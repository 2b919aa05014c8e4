#include "EntryOpener.h"

#include <cstdint>

#include <QDir>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "DesktopOpener.h"
#include "ExtractionRunner.h"
#include "SessionFolder.h"
#include "framework/Message.h"

namespace {

// The entry's place among the archive's entries, which a plan names.
bool IndexOf(const CArchiveFile& archive, const CArchiveEntry& entry, std::uint32_t* index)
{
    const auto& entries = archive.GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (&entries[i] == &entry) {
            *index = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool OpenEntry(ExtractionRunner& runner, const CArchiveFile& archive, const CArchiveEntry& entry,
               std::function<void(const QString& path)> opened)
{
    std::uint32_t index = 0;
    if (runner.IsRunning() || !archive.IsOpen() || !IndexOf(archive, entry, &index))
        return false;
    const QString folder = NewSessionSubfolder(QStringLiteral("open"));
    if (folder.isEmpty()) {
        AfxMessageBox("Could not create directory " + QDir::tempPath().toStdString());
        return false;
    }
    const QString path = QDir(folder).filePath(ArchiveTextToQString(entry.GetName()));
    return runner.Start(archive, PlanEntries(archive, {index}), folder, "Could not create directory ",
                        ExtractionRunner::FailureMode::Tell, [path, opened](const ExtractionResult& result) {
                            if (!result.Complete())
                                return;
                            if (!OpenWithDesktop(QUrl::fromLocalFile(path))) {
                                AfxMessageBox("Could not open " + path.toStdString());
                                return;
                            }
                            if (opened)
                                opened(path);
                        });
}
