#include "CommandMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "CommandIds.h"
#include "CommandStrings.h"
#include "ToolbarPictures.h"
#include "framework/RecentFileList.h"
#include "framework/WinApp.h"

// Neither callback is called during construction, so the window may pass lambdas that read widgets
// it has yet to create. They are first used by a trigger or by UpdateCommandUI.
CommandMenus::CommandMenus(QMainWindow& window, Router router, CheckState checked)
    : m_window(window), m_router(std::move(router)), m_checked(std::move(checked))
{
    BuildMenus();
    BuildAccelerators();
}

// The toolbar is a child of the window, but the caller still has to place it with addToolBar. Its
// actions are separate from the menu's and carry no shortcuts, so a key stays bound to a single
// action.
QToolBar* CommandMenus::BuildToolBar()
{
    auto* toolBar = new QToolBar(QStringLiteral("Toolbar"), &m_window);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(pictures::kToolbarWidth, pictures::kToolbarHeight));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    const struct {
        int id;
        QPixmap picture;
    } buttons[] = {
        {cmd::ID_FILE_OPEN, pictures::OpenButton()},
        {cmd::ID_FILE_EXTRACT, pictures::ExtractButton()},
        {cmd::ID_APP_ABOUT, pictures::AboutButton()},
    };
    bool first = true;
    for (const auto& button : buttons) {
        if (!first)
            toolBar->addSeparator();
        first = false;
        QAction* action = new QAction(QIcon(button.picture), CommandToolTip(button.id), &m_window);
        action->setToolTip(CommandToolTip(button.id));
        action->setStatusTip(CommandPrompt(button.id));
        // Copied so that the lambda holds the number itself; the buttons array is gone once this
        // method returns.
        const int id = button.id;
        QObject::connect(action, &QAction::triggered, &m_window, [this, id] { m_router(id, false); });
        toolBar->addAction(action);
        m_toolBarActions[id] = action;
    }
    return toolBar;
}

// The caller places the action and records it. The lambda holds this object, so it must live as
// long as the actions can be triggered.
QAction* CommandMenus::MakeCommandAction(const QString& text, int id)
{
    auto* action = new QAction(text, &m_window);
    action->setStatusTip(CommandPrompt(id));
    QObject::connect(action, &QAction::triggered, &m_window, [this, id] { m_router(id, false); });
    return action;
}

// Registering the action in m_menuActions is what lets the accelerators find it and
// UpdateCommandUI enable or grey it.
QAction* CommandMenus::AddMenuItem(QMenu* menu, const QString& text, int id)
{
    QAction* action = MakeCommandAction(text, id);
    menu->addAction(action);
    m_menuActions.emplace(id, action);
    return action;
}

void CommandMenus::BuildMenus()
{
    QMenuBar* bar = m_window.menuBar();
    auto update = [this] { UpdateCommandUI(); };

    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    AddMenuItem(m_fileMenu, QStringLiteral("&Open...\tCtrl+O"), cmd::ID_FILE_OPEN);
    AddMenuItem(m_fileMenu, QStringLiteral("Save &As...\tCtrl+Shift+S"), cmd::ID_FILE_SAVE_AS);
    AddMenuItem(m_fileMenu, QStringLiteral("&Extract...\tCtrl+E"), cmd::ID_FILE_EXTRACT);
    m_fileMenu->addSeparator();
    m_recentAfter = m_fileMenu->addSeparator();
    AddMenuItem(m_fileMenu, QStringLiteral("Co&mpare With..."), cmd::ID_FILE_COMPARE);
    AddMenuItem(m_fileMenu, QStringLiteral("En&d Comparison"), cmd::ID_FILE_END_COMPARISON);
    m_fileMenu->addSeparator();
    AddMenuItem(m_fileMenu, QStringLiteral("E&xit\tCtrl+Q"), cmd::ID_APP_EXIT);
    QObject::connect(m_fileMenu, &QMenu::aboutToShow, &m_window, update);

    QMenu* edit = BuildEditMenu(bar);
    QObject::connect(edit, &QMenu::aboutToShow, &m_window, update);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddMenuItem(view, QStringLiteral("&Toolbar"), cmd::ID_VIEW_TOOLBAR)->setCheckable(true);
    AddMenuItem(view, QStringLiteral("&Status Bar"), cmd::ID_VIEW_STATUS_BAR)->setCheckable(true);
    AddMenuItem(view, QStringLiteral("&Preview\tF3"), cmd::ID_VIEW_PREVIEW)->setCheckable(true);
    AddMenuItem(view, QStringLiteral("Preview &Below"), cmd::ID_VIEW_PREVIEW_BELOW)->setCheckable(true);
    view->addSeparator();
    AddMenuItem(view, QStringLiteral("Each folder's &own files"), cmd::ID_VIEW_OWN_FILES)->setCheckable(true);
    AddMenuItem(view, QStringLiteral("&Differences only"), cmd::ID_VIEW_DIFFERENCES_ONLY)->setCheckable(true);
    view->addSeparator();
    AddMenuItem(view, QStringLiteral("&Options..."), cmd::ID_OPTIONS);
    QObject::connect(view, &QMenu::aboutToShow, &m_window, update);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddMenuItem(help, QStringLiteral("&About Vaultpry..."), cmd::ID_APP_ABOUT);
    QObject::connect(help, &QMenu::aboutToShow, &m_window, update);

    m_menus = {m_fileMenu, edit, view, help};
    UpdateRecentFileMenu();
}

QMenu* CommandMenus::BuildEditMenu(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    AddMenuItem(edit, QStringLiteral("&Undo\tCtrl+Z"), cmd::ID_EDIT_UNDO);
    AddMenuItem(edit, QStringLiteral("&Redo\tCtrl+Y"), cmd::ID_EDIT_REDO);
    edit->addSeparator();
    AddMenuItem(edit, QStringLiteral("&Delete\tDel"), cmd::ID_EDIT_DELETE);
    AddMenuItem(edit, QStringLiteral("Re&name\tF2"), cmd::ID_EDIT_RENAME);
    AddMenuItem(edit, QStringLiteral("New &Folder"), cmd::ID_EDIT_NEW_FOLDER);
    edit->addSeparator();
    AddMenuItem(edit, QStringLiteral("Add F&iles..."), cmd::ID_EDIT_ADD_FILES);
    AddMenuItem(edit, QStringLiteral("Add Fo&lder..."), cmd::ID_EDIT_ADD_FOLDER);
    AddMenuItem(edit, QStringLiteral("R&eplace..."), cmd::ID_EDIT_REPLACE);
    return edit;
}

void CommandMenus::BuildAccelerators()
{
    m_accelerators = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmd::ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), cmd::ID_FILE_SAVE_AS},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), cmd::ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), cmd::ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), cmd::ID_EDIT_REDO},
        {QKeySequence(Qt::Key_Delete), cmd::ID_EDIT_DELETE},
        {QKeySequence(Qt::Key_F2), cmd::ID_EDIT_RENAME},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), cmd::ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), cmd::ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), cmd::ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), cmd::ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), cmd::ID_PREV_PANE},
        // The File menu shows Ctrl+E beside Extract, so the key does what it says.
        {QKeySequence(Qt::CTRL | Qt::Key_E), cmd::ID_FILE_EXTRACT},
        {QKeySequence(Qt::Key_F3), cmd::ID_VIEW_PREVIEW},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), cmd::ID_APP_EXIT},
    };

    std::map<int, QList<QKeySequence>> keysOf;
    for (const Accelerator& accelerator : m_accelerators)
        keysOf[accelerator.id].append(accelerator.keys);
    for (const auto& [id, keys] : keysOf) {
        auto menuItem = m_menuActions.find(id);
        QAction* action = menuItem != m_menuActions.end() ? menuItem->second : nullptr;
        if (!action) {
            action = MakeCommandAction(QString(), id);
            m_window.addAction(action);  // a key without a menu item, live while the window has focus
            m_keyOnlyActions.push_back(action);
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

// Null when the command has no menu item, as with ID_FILE_SAVE, which is reached by key.
QAction* CommandMenus::GetMenuAction(int id) const
{
    auto it = m_menuActions.find(id);
    return it != m_menuActions.end() ? it->second : nullptr;
}

QAction* CommandMenus::GetToolBarAction(int id) const
{
    auto it = m_toolBarActions.find(id);
    return it != m_toolBarActions.end() ? it->second : nullptr;
}

// The index follows the order on the menu bar, 0 for File to 3 for Help; any other index gives
// null.
QMenu* CommandMenus::GetMenu(int index) const
{
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[static_cast<size_t>(index)] : nullptr;
}

// Throws away the previous entries and builds new ones from the application's list. Pointers to
// recent actions must not be kept across a call.
void CommandMenus::UpdateRecentFileMenu()
{
    for (QAction* action : m_recentActions) {
        // The id stored in the action's data narrows the search, and the pointer comparison then
        // picks this very action, as the multimap may hold several under one id.
        auto range = m_menuActions.equal_range(action->data().toInt());
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == action) {
                m_menuActions.erase(it);
                break;
            }
        }
        m_fileMenu->removeAction(action);
        // Deletion waits for the event loop, so a rebuild made from within an entry's own
        // triggered signal does not destroy the sender.
        action->deleteLater();
    }
    m_recentActions.clear();
    m_recentPlaceholder = nullptr;

    CWinApp* app = CWinApp::GetCurrent();
    const RecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    if (!list || list->GetCount() == 0) {
        // The place of the list, greyed while it is empty.
        QAction* placeholder = MakeCommandAction(QStringLiteral("Recent File"), cmd::ID_FILE_MRU_FILE1);
        placeholder->setData(cmd::ID_FILE_MRU_FILE1);
        placeholder->setEnabled(false);
        m_recentPlaceholder = placeholder;
        m_fileMenu->insertAction(m_recentAfter, placeholder);
        m_menuActions.emplace(cmd::ID_FILE_MRU_FILE1, placeholder);
        m_recentActions.push_back(placeholder);
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        // Entry i gets the first recent id plus i, so the third file has ID_FILE_MRU_FILE1 + 2.
        // The list has to fit the range up to ID_FILE_MRU_LAST, which the prompts and the window's
        // routing test for.
        const int id = cmd::ID_FILE_MRU_FILE1 + i;
        QAction* entry = MakeCommandAction(list->GetMenuText(i), id);
        entry->setData(id);
        m_fileMenu->insertAction(m_recentAfter, entry);
        m_menuActions.emplace(id, entry);
        m_recentActions.push_back(entry);
    }
}

void CommandMenus::UpdateCommandUI()
{
    UpdateRecentFileMenu();
    for (const auto& [id, action] : m_menuActions) {
        if (action == m_recentPlaceholder)
            continue;  // the placeholder stays greyed
        action->setEnabled(m_router(id, true));
    }
    for (QAction* action : m_keyOnlyActions)
        action->setEnabled(true);
    for (const int id : {cmd::ID_VIEW_TOOLBAR, cmd::ID_VIEW_STATUS_BAR, cmd::ID_VIEW_PREVIEW,
                         cmd::ID_VIEW_PREVIEW_BELOW, cmd::ID_VIEW_OWN_FILES, cmd::ID_VIEW_DIFFERENCES_ONLY}) {
        if (QAction* item = GetMenuAction(id))
            item->setChecked(m_checked(id));
    }
}
