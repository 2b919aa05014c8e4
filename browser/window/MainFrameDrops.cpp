// The main window's part in files dropped from outside onto its panes and in
// putting back the files Open handed to their programs.
#include "MainFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "ArchiveEditor.h"
#include "ArchiveFile.h"
#include "DirView.h"
#include "DropMenu.h"
#include "ExtractionRunner.h"
#include "FileDropTarget.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "PutBackWatcher.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"
#include "framework/WinApp.h"

void CMainFrame::ConnectFileDrops()
{
    // Rows dragged out of the list are refused by the targets themselves
    // (their drag has a source), as by the window.
    // While a save runs, a drop could neither add (the changes are being
    // read) nor open another archive: refused at the door, as on the window.
    const auto idle = [this] { return !m_viewCommands->IsRunning() && !IsSaving(); };
    m_listDrops = new FileDropTarget(m_pFilesView, [this](const QModelIndex& item) {
        return m_pFilesView->GetListModel()->GetKind(item.row()) == FileListModel::FolderRow;
    });
    m_treeDrops = new FileDropTarget(m_pDirView, nullptr);
    m_listDrops->accepts = idle;
    m_treeDrops->accepts = idle;
    connect(m_listDrops, &FileDropTarget::Dropped, this,
            [this](const QStringList& paths, const QModelIndex& item, const QPoint& at) {
                OnFilesDropped(m_pFilesView, paths, item, at);
            });
    connect(m_treeDrops, &FileDropTarget::Dropped, this,
            [this](const QStringList& paths, const QModelIndex& item, const QPoint& at) {
                OnFilesDropped(m_pDirView, paths, item, at);
            });

    m_putBack = new PutBackWatcher(
        m_document,
        [this](const std::string& archivePath, const std::string& source) {
            return m_editor->ReplaceFile(archivePath, source);
        },
        this);
    // A put-back asked while a save or an extraction runs could not be made,
    // and its change would be lost: the question waits for their end.
    m_putBack->waits = [this] { return IsSaving() || m_viewCommands->IsRunning(); };
    connect(&m_viewCommands->GetRunner(), &ExtractionRunner::RunningChanged, m_putBack, [this](bool running) {
        if (!running)
            QTimer::singleShot(0, m_putBack, &PutBackWatcher::OfferPutBack);
    });
    m_viewCommands->m_fileOpened = [this](const QString& file, const CArchiveEntry& entry) {
        const std::string archivePath = PutBackWatcher::ArchivePathOf(m_document, entry);
        if (!archivePath.empty())
            m_putBack->Watch(file, archivePath);
    };
}

void CMainFrame::OnFilesDropped(QAbstractItemView* pane, const QStringList& paths, const QModelIndex& item,
                                const QPoint& globalPos)
{
    if (m_viewCommands->IsRunning())
        return;
    DropOffer offer;
    offer.canOpen = paths.size() == 1 && QFileInfo(paths.first()).isFile();
    offer.globalPos = globalPos;
    offer.parent = this;
    std::string folderPath;
    const bool canAdd = DropFolderOf(pane, item, &folderPath, &offer.folderName);
    if (!canAdd) {
        // Nowhere to add to: a drop opens the archive, as a drop on the window does.
        if (offer.canOpen)
            OpenDroppedArchive(paths.first());
        return;
    }
    std::vector<std::string> sources;
    for (const QString& path : paths)
        sources.push_back(QDir::toNativeSeparators(path).toStdString());
    // The menu and what it starts wait until the drag's handling is over; by
    // then a job may run or another archive be shown, and the drop is dropped.
    const CArchiveFile* archive = m_document.m_pArchive.get();
    QTimer::singleShot(0, this, [this, offer, folderPath, sources, archive] {
        const DropChoice choice = ChooseDropAction(offer);
        if (m_viewCommands->IsRunning() || m_document.m_pArchive.get() != archive)
            return;
        if (choice == DropChoice::Add)
            m_editor->AddToFolder(folderPath, sources);
        else if (choice == DropChoice::OpenAsArchive && offer.canOpen)
            OpenDroppedArchive(QString::fromStdString(sources.front()));
    });
}

bool CMainFrame::DropFolderOf(QAbstractItemView* pane, const QModelIndex& item, std::string* path, QString* name) const
{
    const CArchiveFile* archive = m_document.m_pArchive.get();
    if (!archive || !archive->IsOpen())
        return false;
    if (pane == m_pDirView) {
        *path = item.isValid() ? m_pDirView->GetFolderPath(item) : std::string();
        *name = m_pDirView->GetItemText(item);
        return !path->empty();
    }
    if (item.isValid()) {
        // A folder row under the pointer: that sub-folder.
        *path = m_pFilesView->GetRowPath(item.row());
        *name = m_pFilesView->GetListModel()->GetItemText(item.row(), 0);
        return !path->empty();
    }
    // The folder the list shows; the top-level listing by the top item's label.
    *path = m_pFilesView->GetShownFolderPath();
    const std::size_t last = path->find_last_of('\\');
    if (path->empty() || last == std::string::npos)
        return false;
    *name = last + 1 == path->size() ? m_pDirView->GetItemText(m_pDirView->model()->index(0, 0))
                                     : QString::fromStdString(path->substr(last + 1));
    return true;
}

void CMainFrame::OpenDroppedArchive(const QString& path)
{
    // Opened once the drag (or the drop's menu) is over, so that a message
    // box of the open does not run inside its event handling.
    const std::string nativePath = QFile::encodeName(path).toStdString();
    QTimer::singleShot(0, this, [nativePath] {
        if (CWinApp* current = CWinApp::GetCurrent())
            current->OpenDocumentFile(nativePath);
    });
}
