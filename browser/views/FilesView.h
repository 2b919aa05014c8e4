#pragma once
// The file list pane: what lies in the folder selected in the tree, as a
// report with the columns "Name", "Size" and "Type". Sub-folder rows ("File
// Folder", folder picture) come first, then file rows (size in whole KB,
// document picture); folders in tree order, files in archive order until the
// user sorts. Several rows can be selected (Ctrl, Shift) and stay
// highlighted without the focus.
//
// The user can also: click a column header to sort by it (again: the other
// way round; a third time: back to the archive order), narrow the rows to
// the names containing a text (SetFilter), open a folder row with a
// double-click or Enter, open a file row the same way in its default
// program (EntryOpenRequested), go to the parent folder with Backspace (the
// folder left is then the selected row), ask for the context menu
// (ContextMenuRequested) and drag rows out (DragOutRequested). Sorting and
// filtering keep the selected rows selected and the current row in view; a
// row the filter hid comes back selected when the filter lets it show again.
//
// Wiring: construct it with the document; it subscribes to the document's
// archives at once and unsubscribes when destroyed, so the document must
// outlive it. The document tells it of each new archive (ArchiveReplaced:
// SetArchive and DeleteAllItems) and of each step of its changes
// (ChangesMade: the live tree below). It knows no other pane: the main
// window shows folders in it (ShowFolder, ShowNode) and listens to its
// signals. A comparison lays its marks over the fills (SetOverlay).
//
// Commands: the main window runs them (Extract, Open, Copy name, Copy path,
// the context menu, dragging out, and the Edit menu's on the rows' paths:
// GetRowPath, EditSelectedName) on this pane's selection (ViewSelection)
// while it is the active one (it is at start); FocusEntered tells it when
// the pane takes the focus. Files dropped from outside are the window's
// (FileDropTarget, a child of the pane).
#include <QTreeView>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveObserver.h"
#include "ViewSelection.h"
#include "framework/ImageList.h"

class CArchiveEntry;
class CArchiveFile;
class ChangeSet;
class FileListModel;
struct ChangeNode;
class CVaultpryDoc;
class PaneOverlay;
struct FolderContents;

class CFilesView : public QTreeView, public IArchiveObserver, public ViewSelection {
    Q_OBJECT
public:
    enum Image { FolderImage = 0, FileImage = 1 };

    explicit CFilesView(CVaultpryDoc* pDocument, QWidget* parent = nullptr);
    ~CFilesView() override;

    // Not owning; the document keeps the archive alive until the next
    // SetArchive.
    void SetArchive(CArchiveFile* archive);
    // Empties the list (one model reset).
    void DeleteAllItems();
    // The document's archive: SetArchive and DeleteAllItems.
    void ArchiveReplaced(CArchiveFile* archive) override;

    // Fills the list with what ListFolderContents gives for the folder name
    // `name` in one model reset, in the order and filter the user chose.
    // Then sizes the "Name" column to its widest name and widens the "Size"
    // column to its widest size. A name no archive can hold gives an empty
    // list.
    void ShowFolder(QString name);
    // Lists each folder's own files and sub-folders only (and extracts
    // them so), instead of every file whose folder's name holds the
    // folder's name; shows the current folder again when that changes.
    void SetOwnFilesOnly(bool ownFilesOnly);
    bool IsOwnFilesOnly() const { return m_ownFilesOnly; }

    // Whole kibibytes, remainder dropped, followed by "KB": 1023 -> "0KB".
    static QString SizeText(std::uint32_t size);
    // The same text as bytes.
    static std::string SizeBytes(std::uint32_t size);

    // Shows only the rows whose name contains `text`, ignoring case.
    void SetFilter(const QString& text);

    // The header click: sorts by `column`, ascending when it was not the
    // sort column, then descending, then back to the archive order.
    void OnHeaderClicked(int column);

    // The selection: the selected folder rows (as directories) and then the
    // selected file rows, each group in row order, found again by their
    // archive names ("Could not create directory " for a folder or a target
    // that cannot be made); their names; their full paths in the archive
    // (a folder row names the first folder of that name); the current row's
    // file while it is selected.
    const CArchiveFile* GetShownArchive() const override { return m_pArchive; }
    bool HasSelection() const override { return !SelectedRowsInOrder().isEmpty(); }
    SelectedItems GetSelectedItems() const override;
    QStringList GetSelectedNames() const override;
    QStringList GetSelectedPaths() const override;
    const CArchiveEntry* GetEntryToOpen() const override;

    // Enter on the current row: a folder row is opened in the list; for a
    // file row the window is asked to open it (EntryOpenRequested), or, for
    // a file whose bytes come from disk, a message says it cannot be.
    void OpenCurrentRow();

    // The current row's file entry; null for a folder row or none.
    const CArchiveEntry* GetCurrentEntry() const;
    // Makes the row of `entry` the current and only selected row and scrolls
    // to it; false when the list does not show it.
    bool SelectEntry(const CArchiveEntry* entry);
    // The folder name last shown (ShowFolder's argument).
    const QString& GetShownFolder() const { return m_shownFolder; }

    // What the status bar counts: rows shown, rows selected, the selected
    // files' bytes.
    struct Counts {
        int items = 0;
        int selected = 0;
        std::uint64_t selectedBytes = 0;
    };
    Counts GetCounts() const;

    FileListModel* GetListModel() const { return m_model; }

    // What a comparison lays over the rows (marks, greyed rows of the other
    // archive; not owned, null for none), from the next ShowFolder on.
    // Greyed rows (RowMark::Removed) are no part of the selection: the
    // commands never see them.
    void SetOverlay(const PaneOverlay* overlay) { m_overlay = overlay; }
    const PaneOverlay* GetOverlay() const { return m_overlay; }
    // Shows only the marked rows, keeping the selection as a filter does.
    void SetMarkedOnly(bool markedOnly);

    CImageList m_smallImages{QSize(16, 16)};  // the list's pictures in report view
    CArchiveFile* m_pArchive = nullptr;       // not owned

    // While the document has changes (FilesViewChanges.cpp): the list shows
    // a folder of their live tree, exactly its own live items (folders,
    // then files, each in listing order, in the order and filter the user
    // chose), each row with its ChangeNode (NodeRole) and its mark; a file
    // whose data are still the archive's keeps its entry (EntryRole), so
    // the preview and Open work on it. Each step (ChangesMade) fills it
    // again for the same folder, or the nearest live folder above it,
    // keeping the selected rows, the current row and the scroll position
    // where their items still live; when the changes are dropped, the
    // archive's rows for the folder's name come back. HoldRefills(true)
    // puts the fills off until HoldRefills(false), which makes one.
    void ChangesMade() override;
    void HoldRefills(bool hold);
    // Shows the folder `node` of the document's changes.
    void ShowNode(const ChangeNode* node);
    const ChangeNode* GetShownNode() const { return NodesAlive() ? m_shownNode : nullptr; }
    // The exact path of the folder shown in the changes' form ("\DATA\MAPS",
    // UTF-8; "\" the top-level listing), "" when none. Without changes the
    // window tells it which folder the tree chose (SetShownFolderPath).
    const std::string& GetShownFolderPath() const { return m_shownPath; }
    void SetShownFolderPath(const std::string& path) { m_shownPath = path; }
    // The exact path of shown row `row`: its item's; without changes, a
    // file's entry's, or a folder row's name in the folder shown.
    std::string GetRowPath(int row) const;
    // Those of the selected rows, in row order.
    std::vector<std::string> GetSelectedRowPaths() const;
    // The row of `node`, made the current and only selected row; false
    // when the list does not show it.
    bool SelectNode(const ChangeNode* node);
    // Starts editing the current selected row's name in place (else the
    // first selected row's); false when none is selected. A name typed is
    // told by RenameRequested.
    bool EditSelectedName();

signals:
    void FocusEntered();
    // The user typed `name` for the row whose path is `path` (GetRowPath).
    void RenameRequested(const std::string& path, const QString& name);
    // A folder row was opened (double-click, Enter): `name` as displayed.
    void FolderRowOpened(const QString& name);
    // Backspace: the user wants the parent of the folder shown.
    void ParentRequested();
    // A file row was opened (double-click, Enter): `entry` is its file.
    void EntryOpenRequested(const CArchiveEntry* entry);
    // The user asked for the context menu at `globalPos`.
    void ContextMenuRequested(const QPoint& globalPos);
    // The user started dragging the selected rows.
    void DragOutRequested();
    // The current row moved: its file entry, or null (folder row, none).
    void CurrentEntryChanged(const CArchiveEntry* entry);
    // The rows shown or the selection changed (GetCounts).
    void CountsChanged();

protected:
    // Sets up the control: report columns, pictures, model, registration
    // with the document. Returns 0 (it cannot fail).
    int OnCreate();
    // Puts one cell while the list is being filled (see FileListModel).
    int SetListItem(int item, int subItem, const QString& text, int image);
    // A double-click on a folder row moves into that folder.
    void OnLButtonDblClk(const QPoint& point);

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selected rows in row order.
    QModelIndexList SelectedRowsInOrder() const;
    void OpenFolderRow(int row);
    void OpenRow(int row);
    void SizeColumnsToContents();
    // After Backspace, selects the row of the folder the list came back from.
    void SelectReturnRow();
    // Shows the Name column narrower than its width when Size and Type would
    // otherwise leave the view (a narrow list beside the preview, a large
    // scale); its width comes back when there is room.
    void FitNameColumn();
    // Runs `change` (a sort or a filter) keeping the selection as described
    // above and the current row in view.
    template <typename Change>
    void KeepingPlace(Change change);
    void OnSelectionChanged();
    // Marks the rows of `contents` (the first `rows` of the fill) and adds
    // the overlay's own, during ShowFolder's fill.
    void AddOverlayRows(const FolderContents& contents, int rows);

    // The rows' nodes belong to the document's change set (not one it dropped).
    bool NodesAlive() const;
    void FillNode(const ChangeNode& folder);
    // The selected rows, the current one and the scroll position, by their
    // nodes while they live, else by kind and name.
    struct Place {
        bool byNode = false;
        std::vector<const ChangeNode*> selectedNodes;
        std::vector<std::pair<int, std::string>> selectedNames;
        std::vector<const CArchiveEntry*> selectedEntries;  // files, by name too: a renamed file keeps its entry
        const CArchiveEntry* currentEntry = nullptr;
        const ChangeNode* currentNode = nullptr;
        std::pair<int, std::string> currentName{-1, std::string()};
        int currentRow = -1;
        int scroll = 0;
    };
    Place SavePlace() const;
    void RestorePlace(Place place);
    SelectedItems GetChangedSelectedItems() const;
    QStringList GetChangedSelectedPaths() const;

    const ChangeNode* m_shownNode = nullptr;
    const ChangeSet* m_shownChanges = nullptr;  // whose nodes the rows carry
    std::string m_shownPath;
    bool m_holdRefills = false;
    bool m_refillPending = false;

    CVaultpryDoc* m_pDocument;
    ArchiveSubscription m_subscription;  // to m_pDocument's archives
    FileListModel* m_model = nullptr;
    bool m_columnsPending = false;  // rows filled while the filter hid them all
    int m_nameWidth = 0;            // the Name column's width as sized or dragged
    bool m_fittingName = false;     // FitNameColumn is resizing it
    QString m_shownFolder;
    bool m_ownFilesOnly = false;
    QString m_returnTo;                 // the folder row to select after Backspace
    std::vector<int> m_hiddenSelected;  // fill rows selected when the filter hid them
    int m_hiddenCurrent = -1;           // the fill row that was current when the filter hid it
    bool m_rearranging = false;
    const PaneOverlay* m_overlay = nullptr;  // not owned
};
