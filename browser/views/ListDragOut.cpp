#include "ListDragOut.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ArchiveText.h"
#include "ExtractionRunner.h"
#include "SessionFolder.h"
#include "framework/Message.h"

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// The URLs of what is in `folder` now of what `selection` asked for: a
// folder that could not be made, or a file not found, is left out.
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

// Data whose URLs are made when asked for. Qt asks on the user-interface
// thread, from the drag's own event loop, when a target wants the data.
class DeferredDragData : public QMimeData {
public:
    DeferredDragData(QWidget* parent, const CArchiveFile& archive, ExtractionSelection selection,
                     ExtractionRunner& runner, QString folder)
        : m_parent(parent),
          m_archive(archive),
          m_selection(std::move(selection)),
          m_runner(runner),
          m_folder(std::move(folder))
    {}

    QStringList formats() const override { return {kUriList}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == kUriList; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != kUriList)
            return QVariant();
        if (!m_extracted) {
            // Asked again while extracting (a nested request): nothing yet.
            if (ExtractionRunner::IsRunning() || !m_parent)
                return QVariant();
            m_extracted = true;
            const ExtractionResult result =
                m_runner.Run(m_parent, m_archive, m_selection, m_folder, "Could not create directory ");
            if (!result.cancelled && !result.stopped && !result.Refused())
                m_urls = PresentItems(m_folder, m_selection);
        }
        if (m_urls.isEmpty())
            return QVariant();
        QVariantList list;
        for (const QUrl& url : m_urls)
            list.append(url);
        if (type.id() == QMetaType::QByteArray || type.id() == QMetaType::QString) {
            QByteArray text;
            for (const QUrl& url : m_urls)
                text += url.toEncoded() + "\r\n";
            return text;
        }
        return list;
    }

private:
    QPointer<QWidget> m_parent;
    const CArchiveFile& m_archive;
    const ExtractionSelection m_selection;
    ExtractionRunner& m_runner;
    const QString m_folder;
    mutable bool m_extracted = false;
    mutable QList<QUrl> m_urls;
};

}  // namespace

QMimeData* ListDragOut::Prepare(QWidget* parent, const CArchiveFile& archive, const ExtractionSelection& selection,
                                ExtractionRunner& runner)
{
    // A drag started again while a drag's files are written must not start
    // a second extraction.
    if (ExtractionRunner::IsRunning())
        return nullptr;
    const QString folder = NewSessionSubfolder(QStringLiteral("drag"));
    if (folder.isEmpty()) {
        AfxMessageBox("Could not create directory " + QDir::tempPath().toStdString());
        return nullptr;
    }
    m_folder = folder;
    return new DeferredDragData(parent, archive, selection, runner, folder);
}
