// The main window driven as a user would: menus, accelerators, the active
// pane, the bars, fly-by prompts, Save, New, File Open and the recent files.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "AboutDialog.h"
#include "CommandIds.h"
#include "framework/Profile.h"

namespace {

using MainFrameTest = MainWindowFixture;

TEST_F(MainFrameTest, MenusShowTheItemsAndKeysOfTheTables)
{
    ASSERT_TRUE(Start());
    const QStringList expected[] = {
        {"&Open...\tCtrl+O", "Save &As...\tCtrl+Shift+S", "&Extract...\tCtrl+E", "-", "Recent File", "-",
         "Co&mpare With...", "En&d Comparison", "-", "E&xit\tCtrl+Q"},
        {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "&Delete\tDel", "Re&name\tF2", "New &Folder", "-", "Add F&iles...",
         "Add Fo&lder...", "R&eplace..."},
        {"&Toolbar", "&Status Bar", "&Preview\tF3", "Preview &Below", "-", "Each folder's &own files",
         "&Differences only", "-", "&Options..."},
        {"&About Vaultpry..."},
    };
    const QStringList titles = {"&File", "&Edit", "&View", "&Help"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame()->GetMenu(i)->title(), titles[i]);
        EXPECT_EQ(MenuTexts(i), expected[i]) << i;
    }
    // Without an archive there is nothing to edit or save, and the empty
    // recent list is a greyed place.
    for (int id : {cmd::ID_EDIT_UNDO, cmd::ID_EDIT_REDO, cmd::ID_EDIT_DELETE, cmd::ID_EDIT_RENAME,
                   cmd::ID_EDIT_NEW_FOLDER, cmd::ID_EDIT_ADD_FILES, cmd::ID_EDIT_ADD_FOLDER, cmd::ID_EDIT_REPLACE,
                   cmd::ID_FILE_MRU_FILE1, cmd::ID_FILE_SAVE_AS})
        EXPECT_FALSE(frame()->GetMenuAction(id)->isEnabled()) << id;
    for (int id : {cmd::ID_FILE_OPEN, cmd::ID_FILE_EXTRACT, cmd::ID_APP_EXIT, cmd::ID_VIEW_TOOLBAR,
                   cmd::ID_VIEW_STATUS_BAR, cmd::ID_OPTIONS, cmd::ID_APP_ABOUT})
        EXPECT_TRUE(frame()->GetMenuAction(id)->isEnabled()) << id;

    // Twenty-one keys: the thirteen of the accelerator table, Ctrl+E for Extract, F3 for the preview,
    // Ctrl+Q for Exit, Ctrl+Shift+S for Save As, and the edit commands' Ctrl+Y, Ctrl+Shift+Z, Del and F2.
    EXPECT_EQ(frame()->GetAccelerators().size(), 21u);
}

TEST_F(MainFrameTest, ExtractGoesToTheActivePane)
{
    ASSERT_TRUE(Start({demoPath}));
    // Something to extract in each pane (a pane with no selection asks nothing).
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    // Selecting through the model gives neither pane the focus, so the active pane is still the
    // one the window started with.
    dirView()->selectionModel()->setCurrentIndex(dirView()->GetTreeModel()->index(0, 0, top),
                                                 QItemSelectionModel::ClearAndSelect);
    filesView()->selectionModel()->select(filesView()->model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The list is the active pane from the start, before anything was clicked.
    EXPECT_EQ(frame()->GetActiveView(), filesView());
    // Menu, toolbar and key are three ways to one command, and each must reach the same pane,
    // hence three equal entries below.
    frame()->GetMenuAction(cmd::ID_FILE_EXTRACT)->trigger();
    frame()->GetToolBarAction(cmd::ID_FILE_EXTRACT)->trigger();
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(extractedBy, (std::vector<std::string>{"list", "list", "list"}));

    // A click in the tree makes it the active pane.
    QTest::mouseClick(dirView()->viewport(), Qt::LeftButton, {}, dirView()->visualRect(top).center());
    EXPECT_EQ(frame()->GetActiveView(), dirView());
    // Emptied so that the next check sees only what the tree was asked.
    extractedBy.clear();
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Using the toolbar must not take the active role from the tree, or this command would go to
    // the list.
    frame()->GetToolBarAction(cmd::ID_FILE_EXTRACT)->trigger();
    EXPECT_EQ(extractedBy, (std::vector<std::string>{"tree", "tree"}));

    // F6 and Shift+F6 move the focus, and with it the active pane.
    Press(QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(filesView()->hasFocus());
    EXPECT_EQ(frame()->GetActiveView(), filesView());
    // With two panes both keys would lead to the other one; going there with F6 and back with
    // Shift+F6 tries each of them once.
    Press(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    EXPECT_TRUE(dirView()->hasFocus());
    EXPECT_EQ(frame()->GetActiveView(), dirView());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainFrameTest, ExtractFromTheTreeWritesTheSelectedFolder)
{
    ASSERT_TRUE(Start({demoPath}));
    TempDir target;
    // The folder that the extraction will be given when it asks for a target, so it has to be set
    // before the key press.
    extractAnswer = QString::fromStdString(target.path().string());
    ClickVaultInTree();
    // Makes sure the click landed on the folder, as a miss would otherwise show up only as wrong
    // files on disk.
    ASSERT_EQ(dirView()->GetItemText(dirView()->currentIndex()), QStringLiteral("VAULT"));
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The extraction may go on after the key press has returned, so the target is read only once
    // it is done.
    ASSERT_TRUE(WaitForCommands());
    // Names with a closing slash are folders and have no content. Comparing the whole map also
    // rules out files that should not be there.
    EXPECT_EQ(ReadFolder(target.path().string()),
              (std::map<std::string, std::string>{{"VAULT/", ""}, {"VAULT/MAPS/", ""}, {"VAULT/MAPS/a.map", "AAA"},
                                                  {"VAULT/readme.txt", "hello"}}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainFrameTest, EditKeysDoNothing)
{
    ASSERT_TRUE(Start({demoPath}));
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    dirView()->selectionModel()->setCurrentIndex(dirView()->GetTreeModel()->index(0, 0, top),
                                                 QItemSelectionModel::ClearAndSelect);
    // With no rows, selecting all below would select nothing and the copy keys would have nothing
    // to take.
    ASSERT_GT(filesView()->model()->rowCount(), 0);
    // The keys are tried with the focus in each pane, since a focused widget may handle a key
    // before the window does.
    for (QWidget* pane : {static_cast<QWidget*>(filesView()), static_cast<QWidget*>(dirView())}) {
        pane->setFocus();
        filesView()->selectAll();
        // Known text on the clipboard reveals a copy or a cut that went through. Qt's item views
        // copy the current cell on Ctrl+C by themselves, so doing nothing here takes more than
        // leaving the command without a handler.
        QApplication::clipboard()->setText(QStringLiteral("sentinel"));
        // Both families of edit keys are pressed: Ctrl with Z, X, C and V, and the older ones with
        // Backspace, Delete and Insert.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
              QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::ALT | Qt::Key_Backspace),
              QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Insert),
              QKeySequence(Qt::SHIFT | Qt::Key_Insert)})
            Press(keys);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("sentinel"));
    }
    EXPECT_TRUE(extractedBy.empty());
    EXPECT_TRUE(messages.messages().empty());
    // The tree still has its one top row, the archive.
    EXPECT_EQ(dirView()->GetTreeModel()->rowCount(), 1);
}

TEST_F(MainFrameTest, SaveLeavesTheArchiveUntouched)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string before = ReadFileBytes(demoPath);
    // The time is compared as well as the bytes, because writing the same content again would
    // leave the bytes equal.
    const auto modified = std::filesystem::last_write_time(demoPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ReadFileBytes(demoPath), before);
    EXPECT_EQ(std::filesystem::last_write_time(demoPath), modified);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(doc()->m_pArchive->IsOpen());
}

TEST_F(MainFrameTest, SaveWithNothingOpenWritesNothing)
{
    // A file saved under a relative name would land in the working folder, so that is made the
    // folder whose entries are counted below.
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(Start());
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // the two archives
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainFrameTest, NewKeepsTheOpenArchive)
{
    ASSERT_TRUE(Start({demoPath}));
    // Compared by address: New must not even replace the archive by a fresh copy of itself.
    const CArchiveFile* archive = doc()->m_pArchive.get();
    Press(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(doc()->m_pArchive.get(), archive);
    EXPECT_EQ(dirView()->GetTreeModel()->rowCount(), 1);
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Vaultpry"));
}

TEST_F(MainFrameTest, ViewItemsHideAndShowTheBarsAndAreCheckedWhileVisible)
{
    ASSERT_TRUE(Start());
    QAction* toolbarItem = frame()->GetMenuAction(cmd::ID_VIEW_TOOLBAR);
    QAction* statusItem = frame()->GetMenuAction(cmd::ID_VIEW_STATUS_BAR);
    // Called for its effect on the menu's items; the texts it returns are not needed. The check
    // marks are read only after such a call.
    MenuTexts(2);
    EXPECT_TRUE(toolbarItem->isChecked());
    EXPECT_TRUE(statusItem->isChecked());

    toolbarItem->trigger();
    statusItem->trigger();
    // The items are brought up to date again after the two commands, before their check marks are
    // compared with the bars.
    MenuTexts(2);
    EXPECT_FALSE(frame()->GetToolBar()->isVisible());
    EXPECT_FALSE(frame()->statusBar()->isVisible());
    EXPECT_FALSE(toolbarItem->isChecked());
    EXPECT_FALSE(statusItem->isChecked());

    toolbarItem->trigger();
    statusItem->trigger();
    MenuTexts(2);
    EXPECT_TRUE(frame()->GetToolBar()->isVisible());
    EXPECT_TRUE(frame()->statusBar()->isVisible());
    EXPECT_TRUE(toolbarItem->isChecked());
    EXPECT_TRUE(statusItem->isChecked());
}

TEST_F(MainFrameTest, ToolbarButtonsHaveTipsAndFlyByPrompts)
{
    ASSERT_TRUE(Start());
    QToolBar* toolBar = frame()->GetToolBar();
    EXPECT_TRUE(toolBar->isMovable());
    EXPECT_TRUE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(toolBar->iconSize(), QSize(18, 15));

    // The tip shows at the button, while the prompt goes to the status bar's message line.
    const struct {
        int id;
        const char* tip;
        const char* prompt;
    } buttons[] = {
        {cmd::ID_FILE_OPEN, "Open", "Open an existing document"},
        {cmd::ID_FILE_EXTRACT, "Extract", "Extract files or a directory"},
        {cmd::ID_APP_ABOUT, "About", "Display program information, version number and copyright"},
    };
    // The separators are listed too, so the grouping of the buttons is checked along with their
    // order.
    QStringList order;
    for (QAction* action : toolBar->actions())
        order.append(action->isSeparator() ? QStringLiteral("-") : action->toolTip());
    EXPECT_EQ(order, (QStringList{"Open", "-", "Extract", "-", "About"}));

    for (const auto& button : buttons) {
        QAction* action = frame()->GetToolBarAction(button.id);
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(button.tip));
        QWidget* widget = toolBar->widgetForAction(action);
        // Hovering is played with sent events, so the real pointer stays out of it. The point 2, 2
        // lies just inside the button and is also given in screen coordinates.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
        EXPECT_EQ(frame()->GetMessageLine()->text(), QString::fromLatin1(button.prompt));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        // Leaving restores the idle text, so the next button's prompt cannot be a remnant of this
        // one.
        EXPECT_EQ(frame()->GetMessageLine()->text(), QStringLiteral("Ready"));
    }
}

TEST_F(MainFrameTest, MenuItemsShowTheirPromptWhileHovered)
{
    ASSERT_TRUE(Start());
    QMenu* file = frame()->GetMenu(0);
    // popup returns at once, where exec would hold the test until the menu was closed.
    file->popup(frame()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Highlights the item as hovering over it would, without moving the pointer.
    file->setActiveAction(frame()->GetMenuAction(cmd::ID_FILE_EXTRACT));
    EXPECT_EQ(frame()->GetMessageLine()->text(), QStringLiteral("Extract files or a directory"));
    file->close();
    // The idle text may return only after the menu has closed, so it gets up to a second.
    EXPECT_TRUE(WaitUntil([&] { return frame()->GetMessageLine()->text() == QStringLiteral("Ready"); }, 1000));
}

TEST_F(MainFrameTest, StatusBarHasTheThreeLockIndicators)
{
    ASSERT_TRUE(Start());
    for (int id : {cmd::ID_INDICATOR_CAPS, cmd::ID_INDICATOR_NUM, cmd::ID_INDICATOR_SCRL}) {
        QLabel* indicator = frame()->GetIndicator(id);
        // Stops the test before a missing indicator is followed.
        ASSERT_NE(indicator, nullptr) << id;
        EXPECT_TRUE(indicator->isVisible());
        // No keyboard lamps can be read offscreen: blank rather than a guess.
        EXPECT_EQ(indicator->text(), QString());
    }
}

TEST_F(MainFrameTest, FileOpenOpensTheChosenArchiveAndCancelChangesNothing)
{
    ASSERT_TRUE(Start({demoPath}));
    const CArchiveFile* before = doc()->m_pArchive.get();
    // An empty answer stands for a cancelled dialog.
    openAnswer.clear();
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Shows that the dialog really was asked. Otherwise an open that never began would pass as a
    // cancelled one.
    EXPECT_EQ(openAsked, 1);
    EXPECT_EQ(doc()->m_pArchive.get(), before);

    openAnswer = Native(otherPath);
    frame()->GetToolBarAction(cmd::ID_FILE_OPEN)->trigger();
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Other.dat");
    EXPECT_EQ(dirView()->GetItemText(dirView()->GetTreeModel()->index(0, 0)), QStringLiteral("OTHER.DAT"));
    // The title stays the bare program name and does not take up the archive's.
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Vaultpry"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainFrameTest, RecentFilesNewestFirstAndAFailedOneIsRemoved)
{
    ASSERT_TRUE(Start({demoPath}));
    openAnswer = Native(otherPath);
    frame()->GetMenuAction(cmd::ID_FILE_OPEN)->trigger();
    EXPECT_EQ(MenuTexts(0),
              (QStringList{"&Open...\tCtrl+O", "Save &As...\tCtrl+Shift+S", "&Extract...\tCtrl+E", "-",
                           QStringLiteral("&1 ") + Native(otherPath), QStringLiteral("&2 ") + Native(demoPath), "-",
                           "Co&mpare With...", "En&d Comparison", "-", "E&xit\tCtrl+Q"}));
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), Native(otherPath));
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2")), Native(demoPath));

    // Opening an entry brings it to the top.
    frame()->GetMenuAction(cmd::ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Demo.dat");
    EXPECT_EQ(app->GetRecentFileList()->Entries(), (QStringList{Native(demoPath), Native(otherPath)}));

    // An entry whose file is gone reports it and leaves the list.
    std::filesystem::remove(otherPath);
    MenuTexts(0);
    frame()->GetMenuAction(cmd::ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not open file " + otherPath});
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Demo.dat");
    EXPECT_EQ(app->GetRecentFileList()->Entries(), QStringList{Native(demoPath)});
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2")), QString());

    // The next run starts with the list this one ended with.
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuTexts(0).value(4), QStringLiteral("&1 ") + Native(demoPath));
}

TEST_F(MainFrameTest, OptionsAndAboutReachTheApplication)
{
    ASSERT_TRUE(Start());
    QString proposed;
    // Takes the place of the folder dialog. A returned value counts as the user's choice and
    // becomes the extract folder.
    app->m_askOptionsFolder = [&](const QString& initial) -> std::optional<QString> {
        proposed = initial;
        return QStringLiteral("/chosen");
    };
    frame()->GetMenuAction(cmd::ID_OPTIONS)->trigger();
    EXPECT_EQ(app->m_strExtractDir, QStringLiteral("/chosen"));

    // The About box runs modally over the main window until it is closed.
    QString shownTitle;
    // Has to be queued before the command: the trigger below does not return until the box is
    // closed, and the timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* about = qobject_cast<CAboutDialog*>(modal)) {
            shownTitle = about->windowTitle();
            EXPECT_EQ(about->parentWidget(), frame());
            // Ends the modal loop, which lets the trigger return.
            about->accept();
        }
    });
    frame()->GetToolBarAction(cmd::ID_APP_ABOUT)->trigger();
    // The title is filled in only if the modal window was the About box, so this also proves that
    // it came up.
    EXPECT_EQ(shownTitle, QStringLiteral("About Vaultpry"));
}

TEST_F(MainFrameTest, EachFoldersOwnFilesIsOneSettingForTheListAndExtract)
{
    // MAPS2's file passes the folder-name rule for MAPS; its own listing holds a.map alone.
    const std::string path = dir / "Maps.dat";
    // MAPS is a prefix of MAPS2, so going by names alone counts b.map to MAPS as well.
    WriteFileBytes(path, BuildArchiveBytes({FolderNode("R", {FolderNode("MAPS", {FileNode("a.map", "A")}),
                                                             FolderNode("MAPS2", {FileNode("b.map", "B")})})}));
    ASSERT_TRUE(Start({path}));
    filesView()->ShowFolder(QStringLiteral("MAPS"));
    // Two rows, a.map and b.map, while the setting is off.
    EXPECT_EQ(filesView()->model()->rowCount(), 2);
    QAction* item = frame()->GetMenuAction(cmd::ID_VIEW_OWN_FILES);
    EXPECT_FALSE(item->isChecked());  // off by default

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(filesView()->model()->rowCount(), 1);  // shown again at once
    // The one command must reach the list, the tree, the application and the profile, or the list
    // would show one set of files and Extract would write another.
    EXPECT_TRUE(dirView()->m_ownFilesOnly);
    EXPECT_TRUE(app->m_bOwnFilesOnly);
    // The fallback is 0, so a 1 can only come from a stored value. The check at the end turns this
    // round, with fallback 1 and an expected 0.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("OwnFilesOnly"), 0), 1);

    // The next run starts with it; Options answer for it too.
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(frame()->GetMenuAction(cmd::ID_VIEW_OWN_FILES)->isChecked());
    // Set anew because the second run has its own application object. The folder is handed back
    // unchanged, so only the check box makes a difference.
    app->m_askOptionsFolder = [&](const QString& initial) -> std::optional<QString> {
        app->m_bOwnFilesOnly = false;  // as the dialog's check box does
        return initial;
    };
    frame()->GetMenuAction(cmd::ID_OPTIONS)->trigger();
    // The menu item and the list follow the application's flag after the dialog, without a
    // restart.
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_VIEW_OWN_FILES)->isChecked());
    EXPECT_FALSE(filesView()->IsOwnFilesOnly());
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("OwnFilesOnly"), 1), 0);
}

TEST_F(MainFrameTest, ExitClosesTheWindow)
{
    ASSERT_TRUE(Start());
    frame()->GetMenuAction(cmd::ID_APP_EXIT)->trigger();
    // Closing hides the window but does not delete it, so it can still be asked here.
    EXPECT_FALSE(frame()->isVisible());
}

}  // namespace
