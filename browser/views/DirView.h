#pragma once
// The folder tree pane: the open archive as one top item (its file name in
// capitals, with the page picture) and below it the archive's folders in
// listing order (closed folder picture, open folder while selected).
// Selecting an item shows the folder of that name in the file list pane;
// as a selection (ViewSelection), the selected item is its folder with
// everything below it. Backspace selects the parent item. A selected item
// deep in the tree is scrolled into view sideways too.
//
// Wiring: construct it with the document; it subscribes to the document's
// archives at once and unsubscribes when destroyed, so the document must
// outlive it. The document tells it of each new archive (ArchiveReplaced:
// SetArchive) and then has it rebuild (ArchiveShown: RefillTree), and of
// each step of its changes (ChangesMade: the live tree below). It knows no
// other pane: it tells which folder was chosen (FolderChosen, or NodeChosen
// with changes), and the main window shows that folder in the file list. A
// comparison lays its marks over the rebuild (SetOverlay).
//
// Commands: the main window runs them (Extract, Copy name, the context
// menu, and the Edit menu's Delete and Rename on the selected folder:
// GetFolderPath) on this pane's selection while it is the active one; FocusEntered
// tells it when the pane takes the keyboard focus, ContextMenuRequested
// when the user asks for the menu (the item under the pointer selected).
#include <string>
#include <vector>

#include <QPersistentModelIndex>
#include <QTreeView>

#include "ArchiveObserver.h"
#include "ViewSelection.h"
#include "framework/ImageList.h"

class CArchiveFile;
class CArchiveFolder;
class ChangeSet;
struct ChangeNode;
class FolderTreeModel;
class CVaultpryDoc;
class PaneOverlay;

class CDirView : public QTreeView, public IArchiveObserver, public ViewSelection {
    Q_OBJECT
public:
    // Picture indices of the tree's image list; an item selected shows the next one.
    enum Image { ClosedFolderImage = 0, OpenFolderImage = 1, ArchiveImage = 2, ArchiveSelectedImage = 3 };

    explicit CDirView(CVaultpryDoc* pDocument, QWidget* parent = nullptr);
    ~CDirView() override;

    // Not owning; the document keeps the archive alive until the next
    // SetArchive. Shows nothing new until RefillTree.
    void SetArchive(CArchiveFile* archive);

    // Rebuilds every item from m_pArchive in one pass (one model reset),
    // under the wait cursor: the top item, expanded, with the folder tree
    // below it, collapsed. Nothing is selected afterwards.
    void RefillTree();

    // The document's archive: SetArchive, then RefillTree.
    void ArchiveReplaced(CArchiveFile* archive) override { SetArchive(archive); }
    void ArchiveShown() override { RefillTree(); }

    // The selection: the selected item's folder by its name ("Could not
    // make directory " for a folder that cannot be made, "Could not change
    // to directory " for a target that cannot be opened); its label as the
    // name; the folder's path (the top item's label for the top item).
    const CArchiveFile* GetShownArchive() const override { return m_pArchive; }
    bool HasSelection() const override;
    SelectedItems GetSelectedItems() const override;
    QStringList GetSelectedNames() const override;
    QStringList GetSelectedPaths() const override;
    const CArchiveEntry* GetEntryToOpen() const override { return nullptr; }

    // Selects the first child of the selected item whose text is `name`
    // (exact comparison), expanding and scrolling as needed, which shows
    // that folder in the list. False, with nothing changed, when there is
    // no selected item or no such child.
    bool SelectChildItem(const QString& name);
    // Selects the item of `folder` (a folder of the tree shown), expanding
    // and scrolling as needed, which shows that folder in the list. False,
    // with nothing changed, for a folder the tree does not show.
    bool SelectFolderItem(const CArchiveFolder* folder);
    // Selects the parent of the selected item (never above the top item).
    // False, with nothing changed, when there is none.
    bool SelectParentItem();

    // Scrolls as the tree does, then sideways as far as needed to show the
    // item's picture and label, however deep the item lies.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The top item's label: the archive's file name with a-z in capitals and
    // every other character as it is.
    static QString TopItemLabel(const std::string& archiveName);

    // The text of a tree item; empty for an invalid index.
    QString GetItemText(const QModelIndex& item) const;
    FolderTreeModel* GetTreeModel() const { return m_model; }

    // What a comparison lays over the items (marks, greyed folders of the
    // other archive; not owned, null for none), from the next RefillTree on.
    // A greyed item (RowMark::Removed) shows its folder in the list but is
    // no selection for the commands: the archive shown does not hold it.
    void SetOverlay(const PaneOverlay* overlay) { m_overlay = overlay; }
    const PaneOverlay* GetOverlay() const { return m_overlay; }
    const CImageList& GetImageList() const { return m_imageList; }

    QPersistentModelIndex m_selectedItem;  // the item that became selected last
    CArchiveFile* m_pArchive = nullptr;    // not owned
    QPersistentModelIndex m_rootItem;      // the top item

    // Extract writes each folder's own files and sub-folders only, instead
    // of every file whose folder's name holds the folder's name. The main
    // window hands in the application's setting.
    bool m_ownFilesOnly = false;

    // While the document has changes (DirViewChanges.cpp): the tree shows
    // their live tree instead of the archive's, the top item for the
    // top-level listing and every live folder below it in listing order,
    // each item with its ChangeNode (NodeRole) and its mark. Each step
    // (ChangesMade) rebuilds it, keeping the expanded folders and the
    // selected one, or the nearest live folder above it, without telling
    // FolderChosen or NodeChosen: the list keeps its own folder by the same
    // rule. When the changes are dropped, the archive's tree comes back
    // with the same folder selected where it has one. HoldRefills(true)
    // puts the rebuilds off until HoldRefills(false), which makes one.
    void ChangesMade() override;
    void HoldRefills(bool hold);
    // The exact path of the folder of `item` in the changes' form
    // ("\DATA\MAPS", UTF-8; "\" for the top item, "" for none).
    std::string GetFolderPath(const QModelIndex& item) const;
    std::string GetSelectedFolderPath() const;
    // The selected item, or an invalid index.
    QModelIndex GetSelectedItem() const;
    // Starts editing the selected folder's name in place; false for the top
    // item or none. A name typed is told by RenameRequested.
    bool EditSelectedName();
    // Selects the item of `node` (expanding its parents), which shows that
    // folder in the list; false when the tree does not show it.
    bool SelectNodeItem(const ChangeNode* node);
    // Selects the item of the folder at `path` (GetFolderPath's form),
    // expanding and scrolling as needed, which shows that folder in the
    // list; false, with nothing changed, when the tree has none.
    bool SelectFolderPath(const std::string& path);

signals:
    void FocusEntered();
    // The selection moved to an item: `name` is its text (a folder's name,
    // or the top item's label). While the document has changes,
    // NodeChosen tells of the item's folder in them instead.
    void FolderChosen(const QString& name);
    void NodeChosen(const ChangeNode* node);
    // The user typed `name` for the folder at `path` (GetFolderPath).
    void RenameRequested(const std::string& path, const QString& name);
    // The user asked for the context menu at `globalPos`.
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    // Sets up the control: styles, pictures, model, registration with the
    // document. Returns 0 (it cannot fail).
    int OnCreate();
    // Appends `folder`'s item below `parentItem`, then its sub-folders' in order.
    void AddFolderItems(const CArchiveFolder* folder, const QModelIndex& parentItem);
    // The selection moved: show the newly selected item's folder in the list.
    void OnSelChanged();

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the selected item is a greyed one of the overlay.
    bool IsRemovedSelected() const;

    void RefillChangedTree(const ChangeSet& changes);
    void AddNodeItems(const ChangeNode& folder, const QModelIndex& parentItem);
    // The folders expanded and the one selected, before a rebuild, and
    // their items again after it.
    struct Place {
        std::vector<const ChangeNode*> expandedNodes;
        std::vector<std::string> expandedPaths;
        const ChangeNode* selectedNode = nullptr;
        std::string selectedPath;
    };
    Place SavePlace() const;
    void RestorePlace(Place place);
    QModelIndex ItemOfPath(const std::string& path) const;
    // The items' nodes belong to the document's change set (not one it dropped).
    bool NodesAlive() const;

    bool m_holdRefills = false;
    bool m_refillPending = false;
    bool m_restoring = false;                   // the selection is put back: no one is told
    const ChangeSet* m_shownChanges = nullptr;  // whose nodes the items carry
    std::string m_selectedPath;                 // GetFolderPath of the selected item when it was selected
    CVaultpryDoc* m_pDocument;
    ArchiveSubscription m_subscription;  // to m_pDocument's archives
    CImageList m_imageList;
    FolderTreeModel* m_model = nullptr;
    const PaneOverlay* m_overlay = nullptr;  // not owned
};
