#pragma once
// The folder tree pane: the open archive as one top item (its file name in
// capitals, with the page picture) and below it the archive's folders in
// listing order (closed folder picture, open folder while selected).
// Selecting an item shows the folder of that name in the file list pane;
// the Extract command extracts the selected item's folder with everything
// below it.
//
// Wiring: construct it with the document; it registers itself as the
// document's m_pDirView at once and unregisters when destroyed, so the
// document must outlive it. It reaches the file list through the document's
// m_pFilesView (a CFilesView). The document hands it each new archive
// (SetArchive) and has it rebuild (RefillTree).
//
// Commands: the main window calls OnExtract when this pane is the active
// one; FocusEntered tells it when the pane takes the keyboard focus.
#include <QPersistentModelIndex>
#include <QTreeView>

#include "FolderPrompt.h"
#include "ViewInterfaces.h"
#include "framework/ImageList.h"

class CArchiveFile;
class CArchiveFolder;
class CFilesView;
class CFolderTreeModel;
class CVaultpryDoc;

class CDirView : public QTreeView, public IDirView {
    Q_OBJECT
public:
    // Picture indices of the tree's image list; an item selected shows the next one.
    enum Image { ClosedFolderImage = 0, OpenFolderImage = 1, ArchiveImage = 2, ArchiveSelectedImage = 3 };

    explicit CDirView(CVaultpryDoc* pDocument, QWidget* parent = nullptr);
    ~CDirView() override;

    // Not owning; the document keeps the archive alive until the next
    // SetArchive. Shows nothing new until RefillTree.
    void SetArchive(CArchiveFile* archive) override;

    // Rebuilds every item from m_pArchive in one pass (one model reset),
    // under the wait cursor: the top item, expanded, with the folder tree
    // below it, collapsed. Nothing is selected afterwards.
    void RefillTree() override;

    // The Extract command: asks for the target folder (proposing the
    // application's extraction folder), enters it, extracts the selected
    // item's folder tree there and returns to the current directory. Does
    // nothing without an open archive or a selected item. Messages go
    // through AfxMessageBox.
    void OnExtract();

    // Selects the first child of the selected item whose text is `name`
    // (exact comparison), expanding and scrolling as needed, which shows
    // that folder in the list. False, with nothing changed, when there is
    // no selected item or no such child.
    bool SelectChildItem(const QString& name);

    // The text of a tree item; empty for an invalid index.
    QString GetItemText(const QModelIndex& item) const;
    CFolderTreeModel* GetTreeModel() const { return m_pModel; }
    const CImageList& GetImageList() const { return m_imageList; }

    QPersistentModelIndex m_selectedItem;  // the item that became selected last
    CArchiveFile* m_pArchive = nullptr;    // not owned
    QPersistentModelIndex m_rootItem;      // the top item

    // The Extract dialog step; by default CExtractDialog over this pane's
    // window. Tests replace it.
    FolderPrompt m_askExtractFolder;

signals:
    void FocusEntered();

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

private:
    CFilesView* FilesView() const;

    CVaultpryDoc* m_pDocument;
    CImageList m_imageList;
    CFolderTreeModel* m_pModel = nullptr;
};
