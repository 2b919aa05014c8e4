// The main window's part in saving the changes as a new archive: Save As,
// what waits while a save runs, and the question before changes are lost.
#include "MainFrame.h"

#include <utility>

#include <QCloseEvent>
#include <QTimer>

#include "ArchiveEditor.h"
#include "ArchiveSaveRunner.h"
#include "ArchiveSaver.h"
#include "CommandIds.h"
#include "DirView.h"
#include "PutBackWatcher.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"
#include "framework/WinApp.h"

void CMainFrame::CreateSaving()
{
    m_saver = new ArchiveSaver(m_document, this);
    connect(m_saver, &ArchiveSaver::Saved, this, &CMainFrame::ShowExtractionNote);
    // The new archive opens where the user was: the folder selected in the
    // changes' tree has the same path in the archive they were saved as.
    connect(m_saver, &ArchiveSaver::OpeningSaved, this,
            [this] { m_folderBeforeSave = m_pDirView->GetSelectedFolderPath(); });
    connect(m_saver, &ArchiveSaver::Saved, this, [this] {
        if (!m_folderBeforeSave.empty())
            m_pDirView->SelectFolderPath(std::exchange(m_folderBeforeSave, std::string()));
    });
    connect(m_saver, &ArchiveSaver::CanSaveAsChanged, this, &CMainFrame::UpdateCommandUI);
    connect(&m_saver->GetRunner(), &ArchiveSaveRunner::RunningChanged, this, [this](bool running) {
        // The saving thread reads the change set: nothing may change it meanwhile.
        m_editor->SetLocked(running);
        // The menus were updated as the save ended, the editor locked still.
        UpdateCommandUI();
        if (!running)
            QTimer::singleShot(0, m_putBack, &PutBackWatcher::OfferPutBack);
        if (!running && m_closeAfterSave) {
            m_closeAfterSave = false;
            close();
        }
    });
    // Every way another archive takes the document's place (Open, a recent
    // file, a drop, the reload offer) asks before the changes go.
    if (CWinApp* app = CWinApp::GetCurrent())
        app->SetReplaceGuard(
            [this](std::function<void()> resume) { return m_saver->MayDropChanges(std::move(resume)); });
}

bool CMainFrame::IsSaving() const
{
    return m_saver && m_saver->IsRunning();
}

std::optional<bool> CMainFrame::OnSaveCmdMsg(int id, bool probe)
{
    if (!m_saver)
        return std::nullopt;  // the window is still being made
    if (IsSaving()) {
        switch (id) {
        case cmd::ID_APP_EXIT:
        case cmd::ID_APP_ABOUT:
        case cmd::ID_COPY_NAME:
        case cmd::ID_COPY_PATH:
        case cmd::ID_VIEW_TOOLBAR:
        case cmd::ID_VIEW_STATUS_BAR:
        case cmd::ID_VIEW_PREVIEW:
        case cmd::ID_VIEW_PREVIEW_BELOW:
        case cmd::ID_NEXT_PANE:
        case cmd::ID_PREV_PANE:
            return std::nullopt;
        default:
            return false;
        }
    }
    // Ctrl+S without changes stays the document's own save, which writes nothing.
    const bool saveAs = id == cmd::ID_FILE_SAVE_AS || (id == cmd::ID_FILE_SAVE && m_document.HasChanges());
    if (!saveAs)
        return std::nullopt;
    if (m_viewCommands->IsRunning() || !m_saver->CanSaveAs())
        return false;
    if (!probe)
        m_saver->SaveAs();
    return true;
}

bool CMainFrame::MayCloseWithChanges(QCloseEvent* event)
{
    if (IsSaving()) {
        // Closed when the save has ended, asked again if it failed.
        event->ignore();
        m_closeAfterSave = true;
        return false;
    }
    // A running extraction is asked about first; its end closes again.
    if (!m_saver || m_viewCommands->IsRunning() || m_saver->MayDropChanges([this] { close(); }))
        return true;
    event->ignore();
    return false;
}
