// The launcher window on the offscreen platform, in a game folder of its own.
#include <csignal>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ElidedLabel.h"
#include "FifoGuard.h"
#include "GameFolderChooser.h"
#include "GameStarter.h"
#include "ImageControl.h"
#include "LauncherSettings.h"
#include "LauncherTestSupport.h"
#include "LauncherWindowFixture.h"
#include "PanelControl.h"
#include "ScreenFit.h"
#include "ShowMessage.h"
#include "SingleInstance.h"
#include "TForm1.h"
#include "WidgetLayout.h"

namespace {

TEST_F(LauncherWindow, HasItsControlsWhereTheyBelong)
{
    auto form = OpenWindow();
    EXPECT_EQ(form->windowTitle(), "Veridane Launcher -v0.3 BETA 3/3/00 by Quelbrand (Orsolin)");
    EXPECT_EQ(form->centralWidget()->size(), QSize(640, 400));
    // QRect::bottom() is the last row inside the rectangle, not the one after it, so a menu bar of
    // 22 rows starting at 0 has its bottom at 21 and the central widget must start at 22.
    EXPECT_EQ(form->centralWidget()->geometry().top(), form->MainMenu1->geometry().bottom() + 1);
    EXPECT_EQ(form->menuBar(), form->MainMenu1);

    // The client area scrolls inside the central widget when the screen is
    // too small; here it fits exactly.
    QWidget* client = form->Backgnd->parentWidget();
    EXPECT_TRUE(form->centralWidget()->isAncestorOf(client));
    EXPECT_EQ(client->mapTo(form->centralWidget(), QPoint(0, 0)), QPoint(0, 0));
    // Each control is paired with the parent it must have. Only the GO picture has a different
    // one: it is a child of Panel1, so its position is relative to the panel and it moves with it.
    const std::pair<QWidget*, QWidget*> controls[] = {
        {form->Backgnd, client}, {form->Enable, client}, {form->Disable, client},
        {form->HS, client},      {form->Panel1, client}, {form->Image1, form->Panel1},
    };
    for (const auto& [widget, parent] : controls) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->parentWidget(), parent);
        // The folder is off: there is nothing to switch off.
        EXPECT_EQ(widget->isEnabled(), widget != form->Disable);
        EXPECT_TRUE(widget->isVisible());
    }
    // The picture fills the window beneath the controls, which neither
    // overlap nor cut their captions off; the GO picture sits in its panel.
    EXPECT_EQ(form->Backgnd->geometry(), client->rect());
    // The title picture is named here because it covers the whole client area and so lies under
    // each of the other controls by design.
    EXPECT_EQ(LayoutFaults(*client, {form->Backgnd}), std::vector<std::string>{});
    EXPECT_EQ(LayoutFaults(*form->Panel1), std::vector<std::string>{});
    EXPECT_EQ(form->Enable->text(), "Enable");
    EXPECT_EQ(form->Disable->text(), "Disable");
    EXPECT_EQ(form->HS->text(), "Disable Hunter Seeker");
    EXPECT_EQ(form->Panel1->caption(), "Panel1");
    EXPECT_FALSE(form->HS->isChecked());
    // The picture lies beneath the controls; the GO picture shows its top-left part.
    EXPECT_EQ(client->children().indexOf(form->Backgnd), 0);
    EXPECT_EQ(form->Image1->picture().size(), QSize(132, 36));
    EXPECT_EQ(form->Image1->picture().depth(), 24);

    QList<QWidget*> tabStops;
    // The focus chain is a ring through the window's widgets, including ones that Tab skips. The
    // walk therefore tests its end after the first step, since it begins on the very widget it
    // stops at, and keeps only widgets whose policy has the Tab bit. Disable is listed although it
    // is greyed out, because the policy does not depend on the enabled state.
    QWidget* widget = form->Enable;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            tabStops << widget;
        widget = widget->nextInFocusChain();
    } while (widget != form->Enable);
    EXPECT_EQ(tabStops, QList<QWidget*>({form->Enable, form->Disable, form->HS}));

    QStringList bar;
    for (QAction* action : form->MainMenu1->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"File", "View", "About"}));
    EXPECT_EQ(form->File1->menuAction(), form->MainMenu1->actions().at(0));
    EXPECT_EQ(form->View1->menuAction(), form->MainMenu1->actions().at(1));
    EXPECT_EQ(form->About1, form->MainMenu1->actions().at(2));
    // About is a plain action on the bar, without a menu below it, so a single click on it
    // triggers it at once.
    EXPECT_EQ(form->About1->menu(), nullptr);
    QStringList items;
    for (QAction* action : form->File1->actions()) {
        items << action->text();
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isCheckable());
    }
    EXPECT_EQ(items, QStringList({"Enable", "Disable", "GO!", "Exit"}));
    EXPECT_EQ(form->File1->actions(),
              QList<QAction*>({form->Enable1, form->Disable1, form->Go1, form->Exit1}));
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    EXPECT_EQ(iconSizes, QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, TitlePictureFillsTheWindow)
{
    auto form = OpenWindow();
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(form->Backgnd->picture().size(), QSize(640, 400));
    // The grab renders the central widget with its children, so this checks what is painted and
    // not just which picture is loaded. Limits are compared instead of exact colours because JPEG
    // is lossy: along row 10 red must climb from under 40 at x = 10 to over 200 at x = 630, which
    // a flat background could not do.
    const QImage shot = form->centralWidget()->grab().toImage();
    // Away from the controls the window shows the picture's ramp.
    EXPECT_GT(QColor(shot.pixel(630, 10)).red(), 200);
    EXPECT_LT(QColor(shot.pixel(10, 10)).red(), 40);
    EXPECT_GT(QColor(shot.pixel(10, 300)).blue(), 150);
}

TEST_F(LauncherWindow, BadTitlePictureGivesOneMessageAndAWorkingWindow)
{
    const std::string good = MakeJpeg(640, 400);
    // `bytes` only tells whether a file is written; what goes into it is `contents`. A null
    // `message` on a written file means that just the start of the text is checked, since the
    // reason in brackets comes from the decoder. The corrupt contents give their length, 13, as
    // six escaped bytes and the seven letters of "garbage", because the zero byte among them would
    // end a plain C string early.
    const struct {
        const char* name;
        const char* bytes; // nullptr: no file
        std::string contents;
        const char* message;
    } cases[] = {
        {"missing", nullptr, {}, nullptr},
        {"truncated", "", good.substr(0, good.size() / 3),
         "vdtitle.jpg is a damaged JPEG picture. (Premature end of JPEG file)"},
        {"corrupt", "", std::string("\xFF\xD8\xFF\xC0\x00\x02garbage", 13), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare name works because a GameFolder makes itself the working folder when it is
        // created, and `folder` is the only one in this test. The first round removes the good
        // picture that SetUp wrote.
        std::remove("vdtitle.jpg");
        if (c.bytes)
            folder.Write("vdtitle.jpg", c.contents);
        // The picture is read while the window is being opened, so the log has to be emptied
        // before that and not after.
        log.clear();
        auto form = OpenWindow();
        ASSERT_EQ(log.messages().size(), 1u);
        if (!c.bytes)
            EXPECT_EQ(log.messages()[0], "There is no vdtitle.jpg in the folder " + folder.path() + ".");
        else if (c.message)
            EXPECT_EQ(log.messages()[0], c.message);
        else
            EXPECT_EQ(log.messages()[0].rfind("vdtitle.jpg is a damaged JPEG picture. (", 0), 0u) << log.messages()[0];
        // A picture that failed to load leaves the control empty but at its full size, so the
        // layout does not depend on the file.
        EXPECT_TRUE(form->Backgnd->picture().isNull());
        EXPECT_EQ(form->Backgnd->geometry(), QRect(0, 0, 640, 400));

        QTest::mouseClick(form->Enable, Qt::LeftButton);
        EXPECT_TRUE(IsOn(folder));
        QTest::mouseClick(form->Disable, Qt::LeftButton);
        EXPECT_EQ(GameFiles(folder), OffState());
        // Still the one message from opening: switching on and off neither repeats the complaint
        // about the picture nor adds another.
        EXPECT_EQ(log.messages().size(), 1u);
    }
}

TEST_F(LauncherWindow, ButtonsSwitchAndSetTheControlsState)
{
    auto form = OpenWindow();
    // The box has to be ticked before Enable, which reads it to choose the rules file and then
    // locks it. With the tick, rules.ini receives "mod hs rules".
    QTest::mouseClick(form->HS, Qt::LeftButton);
    ASSERT_TRUE(form->HS->isChecked());
    QTest::mouseClick(form->Enable, Qt::LeftButton);
    EXPECT_TRUE(IsOn(folder));
    EXPECT_EQ(GameFiles(folder).at("rules.ini"), "mod hs rules");
    EXPECT_FALSE(form->Enable->isEnabled());
    EXPECT_TRUE(form->Disable->isEnabled());
    EXPECT_FALSE(form->HS->isEnabled());

    QTest::mouseClick(form->Disable, Qt::LeftButton);
    EXPECT_EQ(GameFiles(folder), OffState());
    EXPECT_TRUE(form->Enable->isEnabled());
    EXPECT_FALSE(form->Disable->isEnabled());
    EXPECT_TRUE(form->HS->isEnabled());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, MenuWithNothingToDoSaysSoInTheStatusLine)
{
    auto form = OpenWindow();
    const std::string where = " in " + folder.path();
    // The menu items stay enabled in either state, unlike the buttons, so they can be chosen when
    // there is nothing to do. That must end in a line of status text, not in a message box or a
    // rename.
    form->Disable1->trigger();
    EXPECT_EQ(form->StateText->text().toStdString(), "Nothing to switch off: Veridane is off" + where);
    form->Enable1->trigger();
    EXPECT_TRUE(IsOn(folder));
    EXPECT_FALSE(form->Enable->isEnabled());
    form->Enable1->trigger();
    EXPECT_EQ(form->StateText->text().toStdString(), "Nothing to switch on: Veridane is on" + where);
    EXPECT_TRUE(IsOn(folder));
    EXPECT_TRUE(log.messages().empty());
    form->Disable1->trigger();
    EXPECT_EQ(GameFiles(folder), OffState());
    EXPECT_FALSE(form->Disable->isEnabled());

    // Nothing of the modification left: one message, each group once with why.
    for (const auto& [name, contents] : OffState())
        if (name.rfind("vd", 0) == 0)
            std::remove(name.c_str());
    // With every vd file gone all five groups fail, yet the log holds one entry: the errors are
    // joined by blank lines in the order of the groups. As nothing was switched, Enable stays
    // available and the status goes back to off.
    form->Enable1->trigger();
    EXPECT_EQ(log.messages(), std::vector<std::string>({"Error renaming file vdtheme.ini!\nvdtheme.ini is missing\n\n"
                                                        "Error renaming file vdrules.ini!\nvdrules.ini is missing\n\n"
                                                        "Error renaming file vdtitle.pcx!\nvdtitle.pcx is missing\n\n"
                                                        "Error renaming file vdai.ini!\nvdai.ini is missing\n\n"
                                                        "Error renaming file vdart.ini!\nvdart.ini is missing"}));
    EXPECT_TRUE(form->Enable->isEnabled());
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off" + where);
}

TEST_F(LauncherWindow, PanelPictureAndMenuStartTheGame)
{
    StartLog starts;
    auto form = OpenWindow();
    QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(60, 15));
    form->Go1->trigger();
    // The exact count also shows that a click on the GO picture is handled once. If it went on to
    // the panel beneath as well, there would be four starts.
    ASSERT_EQ(starts.starts.size(), 3u);
    for (const auto& start : starts.starts) {
        EXPECT_EQ(start.program, "wine");
        EXPECT_EQ(start.arguments, QStringList({"sun.exe"}));
        // Both sides are made canonical because the same folder can be spelled in different ways,
        // for instance through a symbolic link in the path to the temporary folder.
        EXPECT_EQ(QDir(start.folder).canonicalPath(), QDir(QString::fromStdString(folder.path())).canonicalPath());
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(GameFiles(folder), OffState());
}

TEST_F(LauncherWindow, AGameThatCannotStartIsReported)
{
    auto form = OpenWindow();
    {
        // The inner block ends this log before the next one is made. Each StartLog puts back the
        // starter it found, so their lifetimes must nest or follow one another; if they overlapped
        // otherwise, a starter pointing to a destroyed log could be put back.
        StartLog noWine(false);
        form->Go1->trigger();
        ASSERT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(log.messages()[0], "Cannot start the game sun.exe: the program \"wine\" could not be run. "
                                     "Wine is needed to run the game on this system.");
    }
    log.clear();
    StartLog starts;
    // The game is found whatever the case of its name, but it must be started under the spelling
    // on disk, because the file system may tell SUN.EXE from sun.exe.
    std::rename("sun.exe", "SUN.EXE");
    form->Go1->trigger();
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_EQ(starts.starts[0].arguments, QStringList({"SUN.EXE"}));

    // Several spellings: the exact name is the one started.
    folder.Write("sun.exe", "game");
    form->Go1->trigger();
    ASSERT_EQ(starts.starts.size(), 2u);
    EXPECT_EQ(starts.starts[1].arguments, QStringList({"sun.exe"}));

    // No game any more: the folder chooser is offered (and cancelled here).
    std::remove("SUN.EXE");
    std::remove("sun.exe");
    form->Go1->trigger();
    // The count is unchanged from before, so cancelling the chooser starts nothing. The outcome is
    // told in the status line alone.
    EXPECT_EQ(starts.starts.size(), 2u);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(form->StateText->text().toStdString(), "There is no sun.exe in " + folder.path());
}

TEST_F(LauncherWindow, AboutShowsTwoMessages)
{
    auto form = OpenWindow();
    form->About1->trigger();
    EXPECT_EQ(log.messages(),
              std::vector<std::string>({("By Orsolin, 2000, email: " + AuthorEmail()).toStdString(),
                                        ("Check out my site at: " + AuthorWebPage()).toStdString()}));
    EXPECT_FALSE(AuthorWebPage().contains("://"));
}

TEST_F(LauncherWindow, ClosingAfterEnableSwitchesOff)
{
    auto form = OpenWindow();
    form->Enable->click();
    ASSERT_TRUE(IsOn(folder));
    // Closing undoes an Enable made in this same window. The two windows opened below have nothing
    // of their own left to undo, so their closing must leave the folder as it is.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(GameFiles(folder), OffState());

    // Closed at start or after Disable: nothing renamed, nothing shown.
    auto fresh = OpenWindow();
    EXPECT_TRUE(fresh->close());
    auto toggled = OpenWindow();
    toggled->Enable->click();
    toggled->Disable->click();
    EXPECT_TRUE(toggled->close());
    EXPECT_EQ(GameFiles(folder), OffState());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, ExitAfterEnableLeavesTheModificationOn)
{
    auto form = OpenWindow();
    form->Enable->click();
    // The trigger is queued so that it runs inside exec(). Called directly it would ask an event
    // loop to end that has not begun, and the exec() after it would then wait for good.
    QTimer::singleShot(0, form->Exit1, &QAction::trigger);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(IsOn(folder));
    // Exit ends the event loop without closing the window, which is why the switching off that
    // belongs to closing does not happen.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(log.messages().empty());

    // The next run finds the modification on and switches it off.
    auto next = OpenWindow();
    EXPECT_FALSE(next->Enable->isEnabled());
    EXPECT_EQ(next->StateText->text().toStdString(), "Veridane is on in " + folder.path());
    next->Disable->click();
    EXPECT_EQ(GameFiles(folder), OffState());
    EXPECT_EQ(next->StateText->text().toStdString(), "Veridane is off in " + folder.path());
}

TEST_F(LauncherWindow, StartsInTheStateTheFolderIsIn)
{
    struct Case {
        const char* name;
        bool switchOn;
        bool hs;
        std::vector<std::string> removed;
        const char* text;    // after "Veridane is ", before " in FOLDER"
        const char* groups;  // after the folder
        bool allOn;
        bool rulesOn;
    };
    // The expected status line is put together from `text`, the folder and `groups`. In the partly
    // on case two modification files are removed before Enable, so three of the five groups switch
    // and the line ends in ": Theme.ini, rules.ini, art.ini". Enable then stays available for the
    // rest, Disable is available too, and the HS box is locked because rules.ini is among the
    // three.
    const Case cases[] = {
        {"off", false, false, {}, "off", "", false, false},
        {"on", true, false, {}, "on", "", true, true},
        {"on with HS", true, true, {}, "on", "", true, true},
        {"partly on with HS",
         true,
         true,
         {"vdai.ini", "vdtitle.pcx"},
         "partly on",
         ": Theme.ini, rules.ini, art.ini",
         false,
         true},
        {"off without a modification file", false, false, {"vdart.ini"}, "off", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This folder is a second one beside the fixture's and becomes the working folder, so the
        // bare names removed below are looked up here. It gets no title picture, hence a message
        // from each window opened on it.
        GameFolder game;
        game.Write(OffState());
        for (const std::string& name : c.removed)
            std::remove(name.c_str());
        if (c.switchOn) {
            // This window plays the earlier run. It is destroyed at the end of the block without
            // being closed, so the files stay switched on for the next window to find.
            TForm1 earlier(QString::fromStdString(game.path()));
            earlier.HS->setChecked(c.hs);
            earlier.Enable1->trigger();
            // Exit: the modification stays as it is.
        }
        // The earlier window has logged the missing picture and, in the partly on case, the files
        // it could not rename. Those belong to its run and not to the one under test.
        log.clear();
        const FolderFiles before = game.Files();
        {
            // The window is never shown: its constructor alone must read the folder and set the
            // status line and the controls.
            TForm1 form(QString::fromStdString(game.path()));
            EXPECT_EQ(form.StateText->text().toStdString(),
                      std::string("Veridane is ") + c.text + " in " + game.path() + c.groups);
            EXPECT_EQ(form.Enable->isEnabled(), !c.allOn);
            EXPECT_EQ(form.Disable->isEnabled(), c.switchOn);
            // The box shows the rules version in place, locked, whenever
            // the rules are on.
            EXPECT_EQ(form.HS->isEnabled(), !c.rulesOn);
            EXPECT_EQ(form.HS->isChecked(), c.rulesOn && c.hs);
            // Found on is not switched on in this run: closing renames nothing.
            EXPECT_TRUE(form.close());
        }
        // The whole folder is compared, names and contents, so any rename made by opening or
        // closing the window would show.
        EXPECT_EQ(game.Files(), before);
        // A window that did not do the switching on must still be able to undo it. Files removed
        // beforehand do not come back, so they are taken out of the expected state.
        if (c.switchOn) {
            TForm1 form(QString::fromStdString(game.path()));
            form.Disable1->trigger();
            EXPECT_EQ(form.StateText->text().toStdString(), "Veridane is off in " + game.path());
            FolderFiles expected = OffState();
            for (const std::string& name : c.removed)
                expected.erase(name);
            EXPECT_EQ(game.Files(), expected);
        }
        // Only the picture, missing here, gave messages.
        for (const std::string& message : log.messages())
            EXPECT_EQ(message.rfind("There is no vdtitle.jpg", 0), 0u) << message;
    }
}

TEST_F(LauncherWindow, ShowsTheStateAfterEveryPlan)
{
    // The file is removed before the window opens, so one group of the five is bound to fail. The
    // other four must still be switched.
    std::remove("vdai.ini");
    auto form = OpenWindow();
    form->Enable->click();
    EXPECT_EQ(form->StateText->text().toStdString(),
              "Veridane is partly on in " + folder.path() + ": Theme.ini, rules.ini, title.pcx, art.ini");
    // The failed group keeps the game's own file in place: ai.ini must not be moved away when
    // there is nothing to put in its stead.
    EXPECT_EQ(GameFiles(folder).at("ai.ini"), "game ai");
    EXPECT_EQ(log.messages(), std::vector<std::string>({"Error renaming file vdai.ini!\nvdai.ini is missing"}));
    form->Disable->click();
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off in " + folder.path());
    FolderFiles expected = OffState();
    expected.erase("vdai.ini");
    EXPECT_EQ(GameFiles(folder), expected);
}

TEST_F(LauncherWindow, FollowsTheFolderWhenItChanges)
{
    auto form = OpenWindow();
    // Another program (the player, a file manager) switches one group.
    std::rename("Theme.ini", "oldtheme.ini");
    // The order is the one a switch by hand needs: the game's file is moved away first, because
    // rename() replaces an existing target and would otherwise destroy it.
    std::rename("vdtheme.ini", "Theme.ini");
    // The window hears of the change through the event loop, so the test has to keep that running
    // until the status line follows. A fixed check right after the renames would come too early.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form->StateText->text().toStdString() == "Veridane is partly on in " + folder.path() + ": Theme.ini";
    }));
    EXPECT_TRUE(form->Disable->isEnabled());
    // The same is read when the window is activated.
    std::rename("Theme.ini", "vdtheme.ini");
    std::rename("oldtheme.ini", "Theme.ini");
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the state is expected to be right on the
    // next line without any waiting.
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off in " + folder.path());
    EXPECT_FALSE(form->Disable->isEnabled());
}

TEST_F(LauncherWindow, AGameWithoutAFileGetsTheModificationsAndBackNothingElse)
{
    std::remove("art.ini");
    auto form = OpenWindow();
    form->Enable->click();
    EXPECT_EQ(GameFiles(folder).at("art.ini"), "mod art");
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is on in " + folder.path());
    form->Disable->click();
    // The modification's art.ini goes back to being vdart.ini, and no art.ini is left behind,
    // since the game had none. Apart from that missing file the folder is as at the start.
    FolderFiles expected = OffState();
    expected.erase("art.ini");
    EXPECT_EQ(GameFiles(folder), expected);
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off in " + folder.path());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LauncherWindow, WorksInItsGameFolderWhereverItIsStarted)
{
    GameFolder home; // the working folder now, as for a desktop entry
    const QString chosen = ChooseGameFolder(QString::fromStdString(folder.path()), QDir::currentPath());
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(QString::fromStdString(folder.path())).canonicalPath());
    TForm1 form(chosen);
    form.Enable->click();
    EXPECT_TRUE(IsOn(folder));
    // `home` is the working folder, so a file the window wrote or renamed by a bare name instead
    // of through its own folder would show up here.
    EXPECT_TRUE(home.Files().empty());
    EXPECT_TRUE(log.messages().empty());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(GameFiles(folder), OffState());
}

TEST_F(LauncherWindow, TheGameFolderIsKeptForTheNextStart)
{
    // The calls below build on each other, because a call that settles on a folder with the game
    // also stores it for later ones. Their order is therefore part of the test. The first call
    // stores `game`, so what was kept before does not matter.
    const QString game = QDir(QString::fromStdString(folder.path())).canonicalPath();
    GameFolder other;
    // The upper case name also checks that a folder counts as the game's whatever the spelling of
    // sun.exe.
    other.Write("SUN.EXE", "another game");
    const QString otherGame = QDir(QString::fromStdString(other.path())).canonicalPath();
    GameFolder home; // the working folder from here on
    const QString homePath = QDir::currentPath();
    auto canonical = [](const QString& path) { return QDir(path).canonicalPath(); };

    EXPECT_EQ(canonical(ChooseGameFolder(game, homePath)), game);
    // No folder given, none in the working folder: the one used last.
    EXPECT_EQ(canonical(ChooseGameFolder(QString(), homePath)), game);
    // A working folder with the game comes first, and is kept from then on.
    EXPECT_EQ(canonical(ChooseGameFolder(QString(), otherGame)), otherGame);
    EXPECT_EQ(canonical(ChooseGameFolder(QString(), homePath)), otherGame);
    // A given folder without the game is used but not kept.
    EXPECT_EQ(canonical(ChooseGameFolder(homePath, homePath)), canonical(homePath));
    EXPECT_EQ(canonical(ChooseGameFolder(QString(), homePath)), otherGame);
    // A kept folder that lost its game is passed over.
    std::remove((other.path() + "/SUN.EXE").c_str());
    // The choice falls back to the working folder and not to `game`, which was kept earlier: only
    // the folder kept last is remembered.
    EXPECT_EQ(canonical(ChooseGameFolder(QString(), homePath)), canonical(homePath));
}

TEST_F(LauncherWindow, AFolderWithoutTheGameOffersTheFolderChooser)
{
    GameFolder empty;
    empty.Write("Theme.ini", "not a game");
    const QString emptyPath = QString::fromStdString(empty.path());
    std::vector<QString> offered;
    QString answer;
    const GameFolderChooser previous = SetGameFolderChooser([&](QWidget*, const QString& start) {
        offered.push_back(start);
        return answer;
    });
    {
        // Cancelled: no message, the status line says what is missing.
        TForm1 form(emptyPath);
        // The constructor already asks once, and offers the folder it was given as the place to
        // start looking.
        EXPECT_EQ(offered, std::vector<QString>({emptyPath}));
        EXPECT_TRUE(log.messages().empty());
        EXPECT_EQ(form.StateText->text().toStdString(), "There is no sun.exe in " + empty.path());
        // A folder without the game chosen: one message, nothing renamed.
        answer = emptyPath;
        // With no game folder yet, Enable asks again before it does anything. An unsuitable answer
        // leaves the window where it was, so the same action can be tried once more further down.
        form.Enable1->trigger();
        EXPECT_EQ(log.messages(), std::vector<std::string>({"There is no sun.exe in the folder " + empty.path() +
                                                            ", so it is not the game's folder."}));
        EXPECT_EQ(empty.Files(), (FolderFiles{{"Theme.ini", "not a game"}}));
        // The game's folder chosen: the window works there from now on, and
        // the folder is kept for the next start.
        log.clear();
        answer = QString::fromStdString(folder.path());
        form.Enable1->trigger();
        EXPECT_TRUE(IsOn(folder));
        EXPECT_EQ(form.StateText->text().toStdString(), "Veridane is on in " + folder.path());
        EXPECT_TRUE(log.messages().empty());
        EXPECT_EQ(empty.Files(), (FolderFiles{{"Theme.ini", "not a game"}}));
        EXPECT_TRUE(form.close());
    }
    SetGameFolderChooser(previous);
    EXPECT_EQ(GameFiles(folder), OffState());
    // A new working folder without the game, and no folder given below, leave the kept one as the
    // only way to reach the game.
    GameFolder home;
    EXPECT_EQ(QDir(ChooseGameFolder(QString(), QDir::currentPath())).canonicalPath(),
              QDir(QString::fromStdString(folder.path())).canonicalPath());
}

TEST_F(LauncherWindow, APipeForThePictureGivesAWindowAtOnce)
{
    std::remove("vdtitle.jpg");
    // Opening a named pipe for reading normally blocks until someone opens it for writing, so a
    // window that simply opened the picture would hang here. The upper case name makes sure that
    // the pipe is found by the search that ignores case.
    FifoGuard pipe(folder.path() + "/VDTITLE.JPG");
    ASSERT_TRUE(pipe.Ready());
    auto form = OpenWindow();
    EXPECT_EQ(log.messages(), std::vector<std::string>({"VDTITLE.JPG is not a JPEG picture. (It is a named pipe.)"}));
    EXPECT_EQ(form->StateText->text().toStdString(), "Veridane is off in " + folder.path());
    // The message must come from looking at the kind of file, without opening the pipe even
    // briefly.
    EXPECT_FALSE(pipe.Opened());
}

TEST_F(LauncherWindow, NeverSwitchesOffUnderTheRunningGame)
{
    for (const bool byExit : {false, true}) {
        SCOPED_TRACE(byExit ? "File, Exit" : "close");
        FakeGame game;
        ASSERT_GT(game.pid(), 0);
        // The reported process id is that of a real process, which lets the window watch it and
        // notice its end. The second round relies on the first having left the folder off.
        StartLog starts(true, game.pid());
        auto form = OpenWindow();
        form->Enable->click();
        form->Go1->trigger();
        ASSERT_TRUE(form->GameRunning());
        // Exit leaves the modification on when no game runs, but here it must wait like closing
        // does. close() returns false when the window refuses to close.
        if (byExit)
            form->Exit1->trigger();
        else
            EXPECT_FALSE(form->close());
        // Closing again, or the folder changing, changes nothing.
        EXPECT_FALSE(form->close());
        // This is called directly to play a change in the folder. The renewed state must not
        // overwrite the line about the waiting switch, nor lead to the switch itself.
        form->RefreshState();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(IsOn(folder));
        EXPECT_EQ(form->StateText->text(), "The game is running; Veridane will be switched off when it ends");

        game.End();
        // The end of the game is noticed from within the event loop, so up to ten seconds are
        // allowed. The window then hides by itself, without another close().
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 10000));
        // Checked after the window has gone, so the switch off must be complete by the time it
        // disappears.
        EXPECT_EQ(GameFiles(folder), OffState());
        EXPECT_TRUE(log.messages().empty());
    }
}

TEST_F(LauncherWindow, ClosesAtOnceWhenNothingWasSwitchedOnUnderTheGame)
{
    FakeGame game;
    StartLog starts(true, game.pid());
    auto form = OpenWindow();
    form->Go1->trigger();
    ASSERT_TRUE(form->GameRunning());
    // A running game alone does not hold the window open; a modification that this window switched
    // on and still has to switch off does.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(GameFiles(folder), OffState());
}

TEST_F(LauncherWindow, KeepsToTheScreen)
{
    auto form = OpenWindow();
    const QRect available = form->screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, and the available area leaves out
    // panels and docks, so the whole window must be reachable and not just its contents.
    EXPECT_TRUE(available.contains(form->frameGeometry())) << available.width() << "x" << available.height();
    // Where the designed size fits, it holds.
    if (available.width() >= 660 && available.height() >= 500) {
        // The limits of 660 by 500 leave 20 pixels across and 100 down beside the 640 by 400
        // picture for the frame, the title bar and the menu bar.
        EXPECT_EQ(form->centralWidget()->size(), QSize(640, 400));
    }
}

TEST(ScreenFit, TheDesignedPlaceHoldsWhereItFitsElseTheWindowMovesAndShrinks)
{
    // The margins are left, top, right and bottom. They lie outside the rectangles below, which
    // describe the window without its frame, so a window at the very corner of a screen has its
    // own corner at (4, 30).
    const QMargins frame(4, 30, 4, 4);
    const QRect designed(200, 108, 640, 450);
    // A screen 800 wide is too narrow for 200 + 640 + 4 = 844, so the window moves left to 800 - 4
    // - 640 = 156. A height of 560 misses 108 + 450 + 4 = 562 by two, so the top moves from 108 to
    // 106. At 512 by 360 moving is not enough, and the size shrinks to 512 - 8 = 504 by 360 - 34 =
    // 326. On the second screen only the left edge changes, to 1280 + 4 = 1284.
    const struct {
        const char* name;
        QRect available;
        QRect expected;
    } cases[] = {
        {"a large screen", QRect(0, 0, 1280, 800), designed},
        {"a panel at the top, still room", QRect(0, 40, 1280, 760), designed},
        {"too narrow for the place, wide enough for the size", QRect(0, 0, 800, 600), QRect(156, 108, 640, 450)},
        {"too low for the place", QRect(0, 0, 1024, 560), QRect(200, 106, 640, 450)},
        // 1024 x 768 at scale factor 2, with a panel at the bottom.
        {"smaller than the window", QRect(0, 0, 512, 360), QRect(4, 30, 504, 326)},
        {"a second screen to the right", QRect(1280, 0, 1024, 768), QRect(1284, 108, 640, 450)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = FitWindowToArea(designed, c.available, frame);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(frame)));
    }
}

TEST(SingleInstance, ASecondLauncherOnTheFolderRaisesTheFirst)
{
    GameFolder game;
    // Held by pointer so that the first launcher can be ended in the middle of the test, while the
    // others live on.
    auto first = std::make_unique<SingleInstance>(QString::fromStdString(game.path()));
    ASSERT_TRUE(first->TakeFolder());
    int raised = 0;
    QObject::connect(first.get(), &SingleInstance::raiseRequested, [&raised] { ++raised; });
    {
        // The same folder by another path.
        SingleInstance second(QString::fromStdString(game.path() + "/."));
        EXPECT_FALSE(second.TakeFolder());
        // The request to raise the first window travels between the two instances and arrives
        // through the event loop, so it cannot be expected as soon as TakeFolder() has returned.
        EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }));
    }
    GameFolder other;
    SingleInstance elsewhere(QString::fromStdString(other.path()));
    EXPECT_TRUE(elsewhere.TakeFolder());
    // Ending the first launcher must release its folder, or no launcher could take it again. The
    // next instance checks just that.
    first.reset();
    SingleInstance next(QString::fromStdString(game.path()));
    EXPECT_TRUE(next.TakeFolder());
}

TEST(ShowMessage, ShowsAModalBoxCaptionedWithTheApplicationTitle)
{
    QString title, text;
    QStringList buttons;
    // ShowMessage does not return until its box is closed, so the box has to be read and dismissed
    // from inside its own event loop. The timer does this and must be running before the call.
    // Ticks that come before the box is up find no modal widget and do nothing.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Without this the box would stay open and the test would never get past ShowMessage.
        box->accept();
    });
    poll.start(10);
    ShowMessage("Error renaming file vdtheme.ini!");
    EXPECT_EQ(title, "launcher_tests");
    EXPECT_EQ(text, "Error renaming file vdtheme.ini!");
    EXPECT_EQ(buttons.size(), 1);
}

TEST(ApplicationTitle, IsTheExecutableNameCutAtTheFirstDot)
{
    // Both kinds of slash end the folder part, and a dot in a folder name does not count, as
    // with.dot shows. The name is cut at its first dot, so VdLaunch.v2.exe gives VdLaunch. The
    // letters after the first are then made lower case, giving Vdlaunch, while the first stays as
    // it is: launcher does not gain a capital.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/launcher", "launcher"},
        {"C:\\Games\\Sun\\LAUNCHER.EXE", "Launcher"},
        {"/opt/vd/VdLaunch.v2.exe", "Vdlaunch"},
        {"/opt/with.dot/run", "run"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

} // namespace
