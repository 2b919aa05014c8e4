#pragma once
// The browser's main window: menu bar, a dockable toolbar, a status bar with
// the prompt line and the CAP, NUM and SCRL indicators, and a splitter with
// the folder tree (left, 175 pixels to start) and the file list (right, the
// active pane at start). The caption is "Vaultpry" whatever is open.
//
// Commands: every menu item, toolbar button and accelerator runs
// OnCmdMsg(id), which offers the command to the active pane (Extract), the
// document (Save), the window itself (Exit, bars, pane switching) and then
// the application object. Items whose command nobody takes are greyed and
// their keys do nothing.
//
// The panes know nothing of each other: the window shows the folder the tree
// chose in the list, and moves the tree when the list opens a folder row or
// asks for the parent (ConnectPanes). Ctrl+F opens a filter field below the
// list that narrows it as the user types (Escape closes it). An archive
// dropped on the window is opened. The window's size, the splitter and the
// list's column widths are kept in the profile, section "Window". After an
// extraction the status bar says what was written where, with a link that
// opens the folder; an Extract command with nothing selected says so there.
//
// Lifetime: made by the document template for the document it is given,
// which must outlive it; it owns its bars, splitter and panes.
#include <map>
#include <memory>
#include <vector>

#include <QKeySequence>
#include <QMainWindow>

class CDirView;
class CDocument;
class CFilesView;
class CVaultpryDoc;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow {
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

    CDirView* GetDirView() const { return m_pDirView; }
    CFilesView* GetFilesView() const { return m_pFilesView; }
    QSplitter* GetSplitter() const { return m_splitter; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QLabel* GetMessageLine() const { return m_messageLine; }
    // The status bar's note of the last extraction, with its "Open folder" link.
    QLabel* GetExtractionNote() const { return m_extractionNote; }
    QLabel* GetIndicator(int indicatorId) const;
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }

    // The wiring between the panes: the tree's chosen folder fills the list;
    // a folder row opened in the list selects that child in the tree (or,
    // when the tree has no such child, fills the list for it); the list's
    // Backspace selects the tree's parent item.
    static void ConnectPanes(CDirView* tree, CFilesView* list);

    // Puts `text` into the status bar's extraction note, followed by an
    // "Open folder" link to `folder` when one is given. The link opens the
    // folder with the desktop's file manager (QDesktopServices).
    void ShowExtractionNote(const QString& text, const QString& folder);
    // Says "Nothing selected to extract." in the status bar for a few seconds.
    void ShowNothingToExtract();

    // Opens the filter field below the list and gives it the focus.
    void ShowFilter();
    // Empties and closes the filter field; the list shows every row again.
    void HideFilter();

    // The menu item of command `id` (for a recent file, its current entry);
    // null when the menus have none.
    QAction* GetMenuAction(int id) const;
    // The toolbar button's action of command `id`, or null.
    QAction* GetToolBarAction(int id) const;
    QMenu* GetMenu(int index) const;

    // Brings the menus up to date: enabled items, checks, recent files.
    void UpdateCommandUI();
    // Reads the lock keys into the indicators.
    void UpdateIndicators();

    // The accelerator table: each key with its command.
    struct Accelerator {
        QKeySequence keys;
        int id;
    };
    const std::vector<Accelerator>& GetAccelerators() const { return m_accelerators; }

protected:
    int OnCreate();
    bool OnCreateClient();
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildAccelerators();
    QAction* AddMenuItem(QMenu* menu, const QString& text, int id);
    QAction* MakeCommandAction(const QString& text, int id);
    void UpdateRecentFileMenu();
    void ActivateOtherPane();
    void RestoreLayout();
    void SaveLayout() const;

    CVaultpryDoc& m_document;
    // Owned through Qt's parent chain; they live as long as the window.
    QSplitter* m_splitter = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;

    CDirView* m_pDirView = nullptr;
    CFilesView* m_pFilesView = nullptr;
    QWidget* m_pActiveView = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QAction* m_recentPlaceholder = nullptr;  // the greyed place of an empty recent list

    QLabel* m_messageLine = nullptr;
    QLabel* m_extractionNote = nullptr;  // hidden until the first extraction
    std::map<int, QLabel*> m_indicators;
    QTimer* m_indicatorTimer = nullptr;

    std::vector<QMenu*> m_menus;
    std::multimap<int, QAction*> m_menuActions;
    std::map<int, QAction*> m_toolBarActions;
    std::vector<QAction*> m_keyOnlyActions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAfter = nullptr;  // the separator below the recent files
    std::vector<QAction*> m_recentActions;
    std::vector<Accelerator> m_accelerators;
};
