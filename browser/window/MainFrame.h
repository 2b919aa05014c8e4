#pragma once
// The browser's main window: menu bar, a dockable toolbar, a status bar
// (MainStatusBar: the prompt line, the last extraction's or save's note, the
// list's counts, the changes' count, a comparison's counts, CAP, NUM and
// SCRL) and a splitter with the folder tree (left, 175
// pixels to start) and the file list (right, the active pane at start) with
// the preview beside or below it (View > Preview, F3). The caption is
// "Vaultpry" whatever is open.
//
// Commands: every menu item, toolbar button and accelerator (CommandMenus)
// runs OnCmdMsg(id): Save As (and Save once there are changes: ArchiveSaver)
// first, then the commands on the active view's selection (Extract, Open,
// Copy name, Copy path: ViewCommands, whose context menus the views show),
// the Edit menu (EditCommands, on the editor's undo stack), the comparison's
// commands, then the document (Save without changes, which writes nothing),
// the window itself (Exit, bars, preview, pane switching) and then the
// application object. Items whose command nobody takes are greyed and their
// keys do nothing; a text field (the filter, a name edited in place) keeps
// its keys. While an extraction runs, what must wait for it (Extract, Open,
// editing, opening or saving an archive, dropping one) is greyed and
// refused; closing the window then asks, cancels, waits for the files being
// written and closes. While a save runs, only what leaves the archive and its
// changes alone runs (see GetSaver), and closing waits for the save.
// Closing, quitting and every way another archive comes (the guard the
// window sets on the application) first ask about changes not saved.
//
// The panes know nothing of each other: the window shows the folder the tree
// chose in the list, moves the tree when the list opens a folder row or asks
// for the parent (ConnectPanes), and shows the list's current file in the
// preview. Ctrl+F opens a filter field below the list that narrows it as
// the user types (Escape closes it); its "All folders" (Ctrl+Shift+F) shows
// the matching files of the whole archive instead, and Enter on one goes to
// it in its folder; "Containing text" finds the files whose bytes hold the
// text (Escape stops that search first). An archive dropped on the window is
// opened. File > Compare With... marks the panes against another archive
// (ComparisonController) and the status bar counts what differs.
//
// The window, its panes, the preview and All folders hear of each archive
// from the document (IArchiveObserver). The status line belongs to the
// archive shown: a new archive clears the last extraction's note and shows
// the damage its load met. When the window becomes active and the archive's
// file has changed on disk since it was read, the window asks whether to
// read it again (OfferReload).
//
// The window's size, position and maximised state, the splitters, the
// preview's state and the list's column widths are kept in the profile,
// section "Window"; a first start and a kept geometry are fitted to the
// screen's available area.
//
// Lifetime: made by the document template for the document it is given,
// which must outlive it; it owns its bars, splitters and panes, and the
// parts made after them (editor, Edit commands, drops, put-back, the
// comparison, the saver). Qt deletes the children in the order they were
// made, panes first: the comparison, which lets go of the panes as it goes,
// is deleted before them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "ArchiveObserver.h"
#include "ArchiveSource.h"
#include "CommandMenus.h"

class ArchiveSaver;
class ArchiveEditor;
class FileDropTarget;
class PutBackWatcher;
class QAbstractItemView;
class CArchiveEntry;
class CDirView;
class ComparisonController;
class CDocument;
class CFilesView;
class CVaultpryDoc;
class EditCommands;
class FindAnywhereView;
class MainStatusBar;
class PreviewPane;
class QAction;
class QCheckBox;
class ViewCommands;
class ViewSelection;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;

class CMainFrame : public QMainWindow, public IArchiveObserver {
    Q_OBJECT
public:
    explicit CMainFrame(CVaultpryDoc& document, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The document template's factory: a window for `document` (which must
    // be a CVaultpryDoc), or null when it cannot be made.
    static std::unique_ptr<QMainWindow> Create(CDocument& document);

    // Runs command `id` through the chain above; false when nobody took it.
    // With `probe`, only tells whether someone would.
    bool OnCmdMsg(int id, bool probe = false);

    // The pane that receives Extract: the file list until the user moves
    // into the tree (click, F6, Shift+F6), and so on.
    QWidget* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(QWidget* view);
    // The selection the commands work on: the tree's while it is the active
    // pane, else the All folders results while they are shown, else the list's.
    ViewSelection* GetActiveSelection() const;
    ViewCommands* GetViewCommands() const { return m_viewCommands; }
    // Save As and the question before changes would be lost (ArchiveSaver).
    // While a save runs, only what leaves the archive and its changes alone
    // runs (the bars, the panes, the preview, copying names, About, Exit):
    // the change set is read on the saving thread.
    ArchiveSaver* GetSaver() const { return m_saver; }
    bool IsSaving() const;
    // The changes to the open archive and their undo stack (Edit menu).
    ArchiveEditor* GetEditor() const { return m_editor; }
    EditCommands* GetEditCommands() const { return m_editCommands; }

    // Files dropped from outside onto the list or a tree folder: a menu at
    // the drop point (DropMenu) offers "Add to FOLDER" (the folder row or
    // tree item under the pointer, else the folder the list shows), "Open as
    // archive" (one file) and "Cancel", once the drag's handling is over.
    // Without an open archive the one file dropped opens as before; while an
    // extraction or a save runs, drops are refused.
    FileDropTarget* GetListDropTarget() const { return m_listDrops; }
    FileDropTarget* GetTreeDropTarget() const { return m_treeDrops; }
    // The files Open handed to their programs, offered back when saved there.
    PutBackWatcher* GetPutBackWatcher() const { return m_putBack; }

    CDirView* GetDirView() const { return m_pDirView; }
    CFilesView* GetFilesView() const { return m_pFilesView; }
    PreviewPane* GetPreview() const { return m_preview; }
    FindAnywhereView* GetFindAnywhereView() const { return m_findView; }
    // File > Compare With... and what it lays over the panes.
    ComparisonController* GetComparison() const { return m_comparison; }
    QSplitter* GetSplitter() const { return m_splitter; }
    // The splitter of the list and the preview.
    QSplitter* GetPreviewSplitter() const { return m_previewSplitter; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    MainStatusBar* GetStatusBar() const { return m_statusBar; }
    QLabel* GetMessageLine() const;
    // The status bar's note of the last extraction, with its "Open folder" link.
    QLabel* GetExtractionNote() const;
    QLabel* GetIndicator(int indicatorId) const;
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QCheckBox* GetAllFoldersBox() const { return m_allFolders; }
    QCheckBox* GetContainingTextBox() const { return m_containingText; }

    // The wiring between the panes: the tree's chosen folder fills the list;
    // a folder row opened in the list selects that child in the tree (or,
    // when the tree has no such child, fills the list for it); the list's
    // Backspace selects the tree's parent item.
    static void ConnectPanes(CDirView* tree, CFilesView* list);

    // The context menu of the commands `view` offers, at `globalPos`.
    void ShowContextMenu(QWidget* view, const QPoint& globalPos);

    // Puts `text` into the status bar's extraction note, followed by an
    // "Open folder" link to `folder` when one is given. The link opens the
    // folder with the desktop's file manager.
    void ShowExtractionNote(const QString& text, const QString& folder);
    // A new archive: the status line is its own (no extraction note, the
    // load's damage in the archive note).
    void ArchiveReplaced(CArchiveFile* archive) override;
    // When the archive's file has changed on disk since it was read, asks
    // "PATH has changed on disk. Reload it?" (AfxQuestion) and on Yes opens
    // it again. Asks once for each change: after No, only a later change
    // asks again. Asks nothing while an extraction runs or a modal window is
    // up. True when the archive was read again.
    bool OfferReload();
    // Says "Nothing selected to extract." in the status bar for a few seconds.
    void ShowNothingToExtract();

    // Opens the filter field below the list and gives it the focus; with
    // `allFolders`, with "All folders" on.
    void ShowFilter(bool allFolders = false);
    // Empties and closes the filter field; the list shows every row again.
    void HideFilter();
    // Shows `entry` in its folder: the tree selects the folder, the list
    // selects the file. False when no folder of the tree holds it.
    bool GoToEntry(const CArchiveEntry* entry);

    // Shows or hides the preview; below the list or beside it.
    void SetPreviewShown(bool shown);
    bool IsPreviewShown() const;
    void SetPreviewBelow(bool below);
    // Both panes list and extract each folder's own files only, or not:
    // `ownFilesOnly`, or the application's setting (off without one).
    void ApplyOwnFilesOnly(std::optional<bool> ownFilesOnly = std::nullopt);
    bool IsPreviewBelow() const;

    // The menu item of command `id` (for a recent file, its current entry);
    // null when the menus have none.
    QAction* GetMenuAction(int id) const { return m_commands->GetMenuAction(id); }
    // The toolbar button's action of command `id`, or null.
    QAction* GetToolBarAction(int id) const { return m_commands->GetToolBarAction(id); }
    QMenu* GetMenu(int index) const { return m_commands->GetMenu(index); }

    // Brings the menus up to date: enabled items, checks, recent files.
    void UpdateCommandUI() { m_commands->UpdateCommandUI(); }
    // Reads the lock keys into the indicators.
    void UpdateIndicators();

    // The accelerator table: each key with its command.
    using Accelerator = CommandMenus::Accelerator;
    const std::vector<Accelerator>& GetAccelerators() const { return m_commands->GetAccelerators(); }

protected:
    int OnCreate();
    bool OnCreateClient();
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Previews the list's current file, from the archive or from disk.
    void ShowListPreview();
    // Saving: the saver, its commands and the guard against losing changes.
    void CreateSaving();
    // Save and Save As, and what waits while a save runs; nothing for the
    // commands saving leaves to the chain.
    std::optional<bool> OnSaveCmdMsg(int id, bool probe);
    // Whether the window may close now with the document's changes.
    bool MayCloseWithChanges(QCloseEvent* event);
    // Drops from outside and put-back (see GetListDropTarget).
    void ConnectFileDrops();
    void OnFilesDropped(QAbstractItemView* pane, const QStringList& paths, const QModelIndex& item,
                        const QPoint& globalPos);
    // The folder a drop on `item` of `pane` adds to: its change set path and
    // its name as shown. False when the drop adds nowhere.
    bool DropFolderOf(QAbstractItemView* pane, const QModelIndex& item, std::string* path, QString* name) const;
    void OpenDroppedArchive(const QString& path);

    void ActivateOtherPane();
    void SetAllFolders(bool on);
    void UpdateCounts();
    void RestoreLayout();
    void SaveLayout() const;
    // The comparison's commands: whether one was taken (or would be, with
    // `probe`); nullopt for another command.
    std::optional<bool> OnCompareCmdMsg(int id, bool probe, bool running);

    CVaultpryDoc& m_document;
    std::unique_ptr<CommandMenus> m_commands;
    ViewCommands* m_viewCommands = nullptr;  // a child of the window
    ArchiveEditor* m_editor = nullptr;       // a child of the window
    EditCommands* m_editCommands = nullptr;  // a child of the window
    // Children of the panes and of the window.
    FileDropTarget* m_listDrops = nullptr;
    FileDropTarget* m_treeDrops = nullptr;
    PutBackWatcher* m_putBack = nullptr;
    bool m_closeWhenIdle = false;            // closing waits for the job to end
    ArchiveSaver* m_saver = nullptr;         // a child of the window
    bool m_closeAfterSave = false;           // closing waits for the save to end
    std::string m_folderBeforeSave;          // the tree's folder as the saved archive opens
    // Owned through Qt's parent chain; they live as long as the window.
    QSplitter* m_splitter = nullptr;
    QSplitter* m_previewSplitter = nullptr;
    MainStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;

    CDirView* m_pDirView = nullptr;
    CFilesView* m_pFilesView = nullptr;
    QWidget* m_pActiveView = nullptr;
    PreviewPane* m_preview = nullptr;
    QStackedWidget* m_listStack = nullptr;  // the list, or the All folders results
    FindAnywhereView* m_findView = nullptr;
    QWidget* m_filterBar = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QCheckBox* m_allFolders = nullptr;
    ComparisonController* m_comparison = nullptr;  // a child of the window
    QCheckBox* m_containingText = nullptr;
    ArchiveSubscription m_subscription;  // after the panes': it hears last
    // The file's state the user last declined to reload.
    FileIdentity m_declinedReload;
    bool m_reloadDeclined = false;
};
