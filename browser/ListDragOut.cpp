#include "ListDragOut.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <set>

#include "ArchiveText.h"
#include "ExtractionRunner.h"
#include "Message.h"

CListDragOut::CListDragOut() = default;
CListDragOut::~CListDragOut() = default;

QString CListDragOut::GetFolder() const
{
    return m_folder ? m_folder->path() : QString();
}

QMimeData* CListDragOut::Extract(QWidget* parent, const CArchiveFile& archive, const ExtractionSelection& selection,
                                 ExtractionRunner& runner)
{
    // A drag started again while this one's files are written must not
    // take their folder away.
    if (ExtractionRunner::IsRunning())
        return nullptr;
    m_folder.reset();
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vaultpry-drag-XXXXXX"));
    if (!folder->isValid()) {
        AfxMessageBox("Could not create directory " + QDir::tempPath().toStdString());
        return nullptr;
    }
    m_folder = std::move(folder);
    const ExtractionResult result =
        runner.Run(parent, archive, selection, m_folder->path(), "Could not create directory ");
    if (result.cancelled || result.stopped || result.Refused())
        return nullptr;

    // What is there now of what was asked for: a folder that could not be
    // made, or a file not found, is left out.
    QList<QUrl> urls;
    std::set<std::string> offered;
    auto offer = [&](const std::string& name, bool isFolder) {
        if (!offered.insert(name).second)
            return;
        const QDir where(m_folder->path());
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
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}
