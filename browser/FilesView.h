#pragma once
// The file list pane: what lies in the folder selected in the tree, as a
// report with the columns "Name", "Size" and "Type". Sub-folder rows ("File
// Folder", folder picture) come first, then file rows (size in whole KB,
// document picture); folders in tree order, files in archive order, never
// sorted. Several rows can be selected (Ctrl, Shift) and stay highlighted
// without the focus. Double-clicking a folder row moves into that folder in
// the tree and the list; the Extract command extracts the selected rows.
//
// Wiring: construct it with the document; it registers itself as the
// document's m_pFilesView at once and unregisters when destroyed, so the
// document must outlive it. It reaches the tree through the document's
// m_pDirView (a CDirView). The document hands it each new archive
// (SetArchive) and empties it (DeleteAllItems); the tree fills it
// (ShowFolder).
//
// Commands: the main window calls OnExtract when this pane is the active
// one (it is at start); FocusEntered tells it when the pane takes the focus.
#include <QTreeView>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FolderPrompt.h"
#include "ViewInterfaces.h"
#include "framework/ImageList.h"

class CArchiveFile;
class CArchiveFolder;
class CDirView;
class CFileListModel;
class CVaultpryDoc;

class CFilesView : public QTreeView, public IFilesView {
    Q_OBJECT
public:
    enum Image { FolderImage = 0, FileImage = 1 };

    explicit CFilesView(CVaultpryDoc* pDocument, QWidget* parent = nullptr);
    ~CFilesView() override;

    // Not owning; the document keeps the archive alive until the next
    // SetArchive.
    void SetArchive(CArchiveFile* archive) override;
    // Empties the list (one model reset).
    void DeleteAllItems() override;

    // Fills the list for the folder name `name` (containment, not equality,
    // byte-wise and case-sensitive): the sub-folders of every folder whose
    // name contains `name` (a qualifying folder hides qualifying folders
    // below it), then every file whose folder path's last component contains
    // it (IsEntryInFolder). Walks the whole folder tree and entry list; one
    // model reset. A name no archive can hold gives an empty list.
    void ShowFolder(QString name);

    // Appends to `names` the sub-folder names of `folder` when its name
    // contains `name`, or else those found the same way in its sub-folders.
    static void CollectSubFolders(const CArchiveFolder* folder, const std::string& name,
                                  std::vector<std::string>& names);

    // Whole kibibytes, remainder dropped, followed by "KB": 1023 -> "0KB".
    static QString SizeText(std::uint32_t size);

    // The Extract command: asks for the target folder (proposing the
    // application's extraction folder), enters it, extracts the selected
    // folder rows (as directories) and then the selected file rows, each
    // group in row order, and returns. Does nothing without an open archive
    // or a selected row. Messages go through AfxMessageBox.
    void OnExtract();

    CFileListModel* GetListModel() const { return m_pModel; }

    CImageList m_smallImages{QSize(16, 16)};  // the list's pictures in report view
    CImageList m_largeImages{QSize(32, 32)};  // the same pictures for a large-icon view
    CArchiveFile* m_pArchive = nullptr;       // not owned

    // The Extract dialog step; by default CExtractDialog over this pane's
    // window. Tests replace it.
    FolderPrompt m_askExtractFolder;

signals:
    void FocusEntered();

protected:
    // Sets up the control: report columns, pictures, model, registration
    // with the document. Returns 0 (it cannot fail).
    int OnCreate();
    // Puts one cell while the list is being filled (see CFileListModel).
    int SetListItem(int item, int subItem, const QString& text, int image);
    // A double-click on a folder row moves into that folder.
    void OnLButtonDblClk(const QPoint& point);

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Which rows may hold the widest name, from per-character advances, so
    // that only those are measured exactly.
    class NameWidthEstimate {
    public:
        explicit NameWidthEstimate(const QFont& font);
        void Add(int row, const std::string& name);
        std::vector<int> Candidates();

    private:
        void Prune();
        static constexpr size_t kMeasured = 256;
        std::array<int, 256> m_advance{};
        int m_tolerance = 4;
        int m_widest = -1;
        std::vector<std::pair<int, int>> m_near;  // estimate, row
    };

    CDirView* DirView() const;
    void SizeNameColumn();

    CVaultpryDoc* m_pDocument;
    CFileListModel* m_pModel = nullptr;
    std::vector<int> m_widestNameRows;  // rows to measure for the name column
};
