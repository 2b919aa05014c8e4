#pragma once
// The main window's commands as the user reaches them: the menu bar, the
// toolbar's buttons and the accelerator keys, each bound to a command id.
// Triggering any of them hands the id to the router (CMainFrame::OnCmdMsg);
// UpdateCommandUI asks the router, in probe mode, which commands someone
// would take, greys the others, sets the checks of the bars and the
// preview, and rebuilds the recent files of the File menu.
//
// Lifetime: made by the main window for itself; the actions are the
// window's children and live as long as it.
#include <functional>
#include <map>
#include <vector>

#include <QKeySequence>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

class CommandMenus {
public:
    // Who takes command `id`; with `probe` only whether someone would.
    using Router = std::function<bool(int id, bool probe)>;
    // Whether the bar, pane or option of a checkable command is shown.
    using CheckState = std::function<bool(int id)>;

    struct Accelerator {
        QKeySequence keys;
        int id;
    };

    CommandMenus(QMainWindow& window, Router router, CheckState checked);

    // The toolbar with the Open, Extract and About buttons.
    QToolBar* BuildToolBar();

    QAction* GetMenuAction(int id) const;
    QAction* GetToolBarAction(int id) const;
    QMenu* GetMenu(int index) const;
    const std::vector<Accelerator>& GetAccelerators() const { return m_accelerators; }

    void UpdateCommandUI();

private:
    void BuildMenus();
    void BuildAccelerators();
    // Undo, Redo; Delete, Rename, New Folder; Add Files..., Add Folder..., Replace...
    QMenu* BuildEditMenu(QMenuBar* bar);
    QAction* AddMenuItem(QMenu* menu, const QString& text, int id);
    QAction* MakeCommandAction(const QString& text, int id);
    void UpdateRecentFileMenu();

    QMainWindow& m_window;
    Router m_router;
    CheckState m_checked;
    std::vector<QMenu*> m_menus;
    std::multimap<int, QAction*> m_menuActions;
    std::map<int, QAction*> m_toolBarActions;
    std::vector<QAction*> m_keyOnlyActions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAfter = nullptr;        // the separator below the recent files
    QAction* m_recentPlaceholder = nullptr;  // the greyed place of an empty recent list
    std::vector<QAction*> m_recentActions;
    std::vector<Accelerator> m_accelerators;
};
