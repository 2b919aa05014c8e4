#include "ListDragOut.h"

#include <set>

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ExtractionRunner.h"
#include "SessionFolder.h"
#include "framework/Message.h"

QList<QUrl> PresentItems(const QString& folder, const ExtractionSelection& selection)
{
    QList<QUrl> urls;
    std::set<std::string> offered;
    const QDir where(folder);
    auto offer = [&](const std::string& name, bool isFolder) {
        if (!offered.insert(name).second)
            return;
        QFileInfo item(where.filePath(ArchiveTextToQString(name)));
        if (!item.exists() && !isFolder) {
            // A file is found by its name ignoring case and written under
            // the entry's own spelling.
            const QString wanted = ArchiveTextToQString(name);
            for (const QFileInfo& present : where.entryInfoList(QDir::Files | QDir::Hidden)) {
                if (present.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
                    item = present;
            }
        }
        if (item.exists() && item.isDir() == isFolder)
            urls.append(QUrl::fromLocalFile(item.filePath()));
    };
    for (const std::string& name : selection.folders)
        offer(name, true);
    offered.clear();
    for (const std::string& name : selection.files)
        offer(name, false);
    return urls;
}

ListDragOut::ListDragOut()
{
    drag = [](QWidget* source, const QList<QUrl>& urls) {
        // Written after the button was let go, the rows wait for the next drag.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        auto* data = new QMimeData;
        data->setUrls(urls);
        auto* dragging = new QDrag(source);
        dragging->setMimeData(data);
        dragging->exec(Qt::CopyAction, Qt::CopyAction);
    };
}

bool ListDragOut::Start(QWidget* source, ExtractionRunner& runner, const CArchiveFile& archive,
                        const ExtractionSelection& selection)
{
    if (runner.IsRunning())
        return false;
    QPointer<QWidget> guarded(source);
    if (!m_urls.isEmpty() && m_archive == &archive && m_archiveName == archive.GetArchiveName() &&
        m_folders == selection.folders && m_files == selection.files && QFileInfo::exists(m_folder)) {
        drag(source, m_urls);
        return true;
    }
    const QString folder = NewSessionSubfolder(QStringLiteral("drag"));
    if (folder.isEmpty()) {
        AfxMessageBox("Could not create directory " + QDir::tempPath().toStdString());
        return false;
    }
    m_folder = folder;
    m_urls.clear();
    return runner.Start(archive, selection, folder, "Could not create directory ",
                        [this, guarded, &archive, selection, folder](const ExtractionResult& result) {
                            if (result.cancelled || result.stopped || result.Refused())
                                return;
                            m_archive = &archive;
                            m_archiveName = archive.GetArchiveName();
                            m_folders = selection.folders;
                            m_files = selection.files;
                            m_urls = PresentItems(folder, selection);
                            if (guarded && !m_urls.isEmpty())
                                drag(guarded, m_urls);
                        });
}
