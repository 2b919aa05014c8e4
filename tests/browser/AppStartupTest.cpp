// Start-up: the archive on the command line is open before the window first
// shows; a failed open ends the start without a window; the profile key,
// the recent files and the extraction folder are loaded.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <filesystem>

#include "CommandIds.h"
#include "framework/Profile.h"

namespace {

// Notes, at the first Show of a main window, whether its tree had items.
class FirstShowWatcher : public QObject {
public:
    FirstShowWatcher() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !seen) {
            if (auto* frame = qobject_cast<CMainFrame*>(watched)) {
                seen = true;
                treeFilledWhenShown = frame->GetDirView()->GetTreeModel()->rowCount() > 0;
            }
        }
        return false;
    }
    bool seen = false;
    bool treeFilledWhenShown = false;
};

using AppStartupTest = MainWindowFixture;

TEST_F(AppStartupTest, ArchiveOnTheCommandLineIsOpenBeforeTheWindowShows)
{
    FirstShowWatcher watcher;
    ASSERT_TRUE(Start({demoPath}));
    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(watcher.treeFilledWhenShown);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Vaultpry"));
    ASSERT_TRUE(doc()->m_pArchive);
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Demo.dat");
    EXPECT_TRUE(messages.messages().empty());

    // The list is the active pane and has the focus; the tree starts 175 pixels wide.
    EXPECT_EQ(frame()->GetActiveView(), filesView());
    EXPECT_TRUE(filesView()->hasFocus());
    EXPECT_EQ(frame()->GetSplitter()->sizes().value(0), 175);
    EXPECT_EQ(frame()->GetMessageLine()->text(), QStringLiteral("Ready"));

    // The opened archive is the newest recent file, stored at once.
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), Native(demoPath));
}

TEST_F(AppStartupTest, AnArchiveThatCannotBeOpenedEndsTheStartWithoutAWindow)
{
    const std::string missing = dir / "missing.dat";
    FirstShowWatcher watcher;
    EXPECT_FALSE(Start({missing}));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not open file " + missing});
    EXPECT_FALSE(watcher.seen);
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CMainFrame*>(widget) && widget->isVisible());
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), QString());
}

TEST_F(AppStartupTest, WithoutArgumentsTheWindowShowsEmpty)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(dirView()->GetTreeModel()->rowCount(), 0);
    EXPECT_FALSE(doc()->m_pArchive);
}

TEST_F(AppStartupTest, RelativePathIsOpenedAndRememberedInFull)
{
    std::filesystem::current_path(dir.path());  // the fixture's folder puts it back
    ASSERT_TRUE(Start({"Demo.dat"}));
    EXPECT_EQ(app->GetRecentFileList()->Entries(), QStringList{Native(demoPath)});
}

TEST_F(AppStartupTest, ArchiveWhoseFileNameIsNotUtf8StillOpens)
{
    const std::string latin1 = dir / "Caf\xE9.dat";  // as an old copy from a Windows disk may be named
    std::filesystem::copy_file(demoPath, latin1);
    ASSERT_TRUE(Start({latin1}));
    ASSERT_TRUE(doc()->m_pArchive);
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Caf\xE9.dat");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AppStartupTest, ProfileValuesOfTheLastRunAreLoaded)
{
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("ExtractDir"), QStringLiteral("/stored/folder"));
    WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), Native(otherPath));
    WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2"), Native(demoPath));
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_strExtractDir, QStringLiteral("/stored/folder"));
    EXPECT_EQ(MenuTexts(0).mid(4, 2),
              (QStringList{QStringLiteral("&1 ") + Native(otherPath), QStringLiteral("&2 ") + Native(demoPath)}));
}

}  // namespace
