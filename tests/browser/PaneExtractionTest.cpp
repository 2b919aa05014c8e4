// What the panes' Extract commands and a drag out of the list do around the
// extraction job: the current directory never moves, the result is told
// for the status bar, an empty selection is said, dragged rows arrive as
// extracted files.
#include <QDesktopServices>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrl>
#include <atomic>
#include <filesystem>
#include <thread>

#include "CommandIds.h"
#include "ElidedLabel.h"
#include "ExtractionProgressDialog.h"
#include "MainWindowFixture.h"
#include "PaneFixture.h"
#include "SessionFolder.h"

namespace {

using PaneExtractionTest = PaneExtractFixture;

TEST_F(PaneExtractionTest, TheCurrentDirectoryIsTheSameBeforeDuringAndAfterEitherPanesExtraction)
{
    std::filesystem::create_directories(dir.path() / "start");
    std::filesystem::current_path(dir.path() / "start");  // TempDir restores it
    const auto before = std::filesystem::current_path();
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    SelectRows({0, 2});  // DEEP, m1.map

    struct Pane {
        const char* name;
        ExtractionRunner* runner;
        std::function<void()> extract;
        const char* written;
    } panes[] = {
        {"tree", &dirView->m_extractionRunner, [&] { dirView->OnExtract(); }, "MAPS/m1.map"},
        {"list", &filesView->m_extractionRunner, [&] { filesView->OnExtract(); }, "m1.map"},
    };
    for (Pane& pane : panes) {
        std::vector<std::filesystem::path> during;
        pane.runner->progressDelay = std::chrono::milliseconds(0);
        pane.runner->jobProgress = [&](const ExtractionProgress&) { during.push_back(std::filesystem::current_path()); };
        pane.runner->progressShown = [&](ExtractionProgressDialog&) {
            during.push_back(std::filesystem::current_path());
        };

        pane.extract();

        EXPECT_EQ(std::filesystem::current_path(), before) << pane.name;
        EXPECT_FALSE(during.empty()) << pane.name;
        for (const auto& seen : during)
            EXPECT_EQ(seen, before) << pane.name;
        EXPECT_EQ(ReadFolder(dir / "out").at(pane.written), std::string(1023, 'a')) << pane.name;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PaneExtractionTest, AnExtractionTellsWhatItWroteWhere)
{
    QSignalSpy treeSpy(dirView, &CDirView::ExtractionFinished);
    QSignalSpy listSpy(filesView, &CFilesView::ExtractionFinished);
    const QString out = QString::fromStdString((dir.path() / "out").string());

    SelectInTree(TreeItem({"DATA", "MAPS2"}));
    dirView->OnExtract();  // OLD/old.map and m2.map
    ASSERT_EQ(treeSpy.count(), 1);
    EXPECT_EQ(treeSpy.at(0).at(0).toString().toStdString(), "Extracted 2 files (1.0 KB) to " + out.toStdString());
    EXPECT_EQ(treeSpy.at(0).at(1).toString().toStdString(), out.toStdString());

    // A relative target is shown as the full folder it named.
    std::filesystem::current_path(dir.path());
    answer = QStringLiteral("out/../out");
    SelectRows({1});  // m2.map
    filesView->OnExtract();
    ASSERT_EQ(listSpy.count(), 1);
    EXPECT_EQ(listSpy.at(0).at(0).toString().toStdString(), "Extracted 1 file (1.0 KB) to " + out.toStdString());

    // A target that cannot be opened has its message, and no summary: the
    // status line drops the last one.
    answer = QString::fromStdString(dir / "missing");
    filesView->OnExtract();
    ASSERT_EQ(listSpy.count(), 2);
    EXPECT_EQ(listSpy.at(1).at(0).toString(), QString());
    EXPECT_EQ(listSpy.at(1).at(1).toString(), QString());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not create directory " + (dir / "missing")});
}

TEST_F(PaneExtractionTest, NothingSelectedIsSaidAndAsksForNoFolder)
{
    QSignalSpy treeSpy(dirView, &CDirView::NothingToExtract);
    QSignalSpy listSpy(filesView, &CFilesView::NothingToExtract);
    dirView->OnExtract();
    SelectInTree(TreeItem({"DATA"}));
    filesView->OnExtract();
    EXPECT_EQ(treeSpy.count(), 1);
    EXPECT_EQ(listSpy.count(), 1);
    EXPECT_TRUE(proposals.empty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PaneExtractionTest, DraggedRowsAreExtractedWhenTheDropAsksForThem)
{
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    SelectRows({2, 0, 3});  // m1.map, DEEP, shared.txt
    EXPECT_TRUE(list().flags(list().index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(filesView->dragEnabled());

    // The drag starts at once, with an empty folder of its own: nothing is
    // written before a drop target asks for the URLs.
    std::unique_ptr<QMimeData> first(filesView->PrepareDragOut());
    ASSERT_TRUE(first);
    const QString firstFolder = filesView->m_dragOut.GetFolder();
    ASSERT_FALSE(firstFolder.isEmpty());
    EXPECT_TRUE(first->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(ReadFolder(firstFolder.toStdString()), (std::map<std::string, std::string>{}));

    // A drag that starts again while the rows are being extracted offers
    // nothing and leaves the running extraction's folder alone.
    ExtractionRunner& runner = filesView->m_extractionRunner;
    runner.progressDelay = std::chrono::milliseconds(0);
    std::atomic<bool> triedAgain{false};
    runner.jobProgress = [&](const ExtractionProgress&) {
        while (!triedAgain.load())
            std::this_thread::yield();
    };
    runner.progressShown = [&](ExtractionProgressDialog&) {
        EXPECT_EQ(filesView->PrepareDragOut(), nullptr);
        EXPECT_EQ(filesView->m_dragOut.GetFolder(), firstFolder);
        triedAgain = true;
    };
    QStringList paths;
    for (const QUrl& url : first->urls())
        paths.append(url.toLocalFile());
    EXPECT_TRUE(triedAgain);
    runner.jobProgress = nullptr;
    runner.progressShown = nullptr;
    // Folders first, then files, each in row order; only the top-level items.
    EXPECT_EQ(paths, (QStringList{firstFolder + "/DEEP", firstFolder + "/m1.map", firstFolder + "/shared.txt"}));
    EXPECT_EQ(ReadFolder(firstFolder.toStdString()), (std::map<std::string, std::string>{
                                                         {"DEEP/", ""},
                                                         {"DEEP/deep.bin", "deep!"},
                                                         {"m1.map", std::string(1023, 'a')},
                                                         {"shared.txt", "from maps"},
                                                     }));
    // Asked again (a target reads the data twice), nothing is written again.
    EXPECT_EQ(first->data(QStringLiteral("text/uri-list")),
              QUrl::fromLocalFile(firstFolder + "/DEEP").toEncoded() + "\r\n" +
                  QUrl::fromLocalFile(firstFolder + "/m1.map").toEncoded() + "\r\n" +
                  QUrl::fromLocalFile(firstFolder + "/shared.txt").toEncoded() + "\r\n");

    // The next drag gets a folder of its own; the previous one stays until
    // Vaultpry ends, since a file manager may still be copying from it.
    SelectInTree(TreeItem({"DATA", "Caf\xC3\xA9\xE2\x82\xAC"}));
    SelectRows({0});  // ü.txt
    std::unique_ptr<QMimeData> second(filesView->PrepareDragOut());
    ASSERT_TRUE(second);
    const QString secondFolder = filesView->m_dragOut.GetFolder();
    EXPECT_NE(secondFolder, firstFolder);
    EXPECT_TRUE(QFileInfo::exists(firstFolder + "/m1.map"));
    ASSERT_EQ(second->urls().size(), 1);
    EXPECT_EQ(second->urls().first().toLocalFile(), secondFolder + QString::fromUtf8("/\xC3\xBC.txt"));
    EXPECT_TRUE(messages.messages().empty());

    // Both live in the session folder, which goes when Vaultpry ends.
    const QString session = SessionFolderPath();
    EXPECT_TRUE(firstFolder.startsWith(session + "/"));
    RemoveSessionFolder();
    EXPECT_FALSE(QFileInfo::exists(session));

    // Nothing selected: nothing to drag.
    filesView->clearSelection();
    EXPECT_EQ(filesView->PrepareDragOut(), nullptr);
}

// The status bar of the whole window.
class ExtractionStatusTest : public MainWindowFixture {};

// Records the file URLs the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

TEST_F(ExtractionStatusTest, TheStatusBarSaysWhatWasExtractedWhereAndOpensThatFolder)
{
    ASSERT_TRUE(Start({demoPath}));
    QLabel* note = frame()->GetExtractionNote();
    EXPECT_TRUE(note->isHidden());

    // Ctrl+E with nothing selected says so, and asks for no folder.
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_TRUE(extractedBy.empty());
    EXPECT_EQ(frame()->statusBar()->currentMessage().toStdString(), "Nothing selected to extract.");

    TempDir target;
    const QString folder = QString::fromStdString(target.path().string());
    extractAnswer = folder;
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    dirView()->selectionModel()->setCurrentIndex(dirView()->GetTreeModel()->index(0, 0, top),
                                                 QItemSelectionModel::ClearAndSelect);  // VAULT
    filesView()->selectAll();  // MAPS, readme.txt
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_EQ(extractedBy, std::vector<std::string>{"list"});
    const QString summary = "Extracted 2 files (8 bytes) to " + folder;
    EXPECT_TRUE(note->isVisible());
    // The whole summary; on the screen it is cut to the room the status bar has.
    EXPECT_EQ(static_cast<ElidedLabel*>(note)->GetFullText(), summary);
    EXPECT_TRUE(frame()->statusBar()->currentMessage().isEmpty());

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    emit note->linkActivated(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    EXPECT_TRUE(note->text().contains(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(messages.messages().empty());
}

// The note says what the last Extract did to the archive shown: a refused
// extraction, or another archive, takes it away.
TEST_F(ExtractionStatusTest, ARefusedExtractionOrAnotherArchiveClearsTheNote)
{
    ASSERT_TRUE(Start({demoPath}));
    QLabel* note = frame()->GetExtractionNote();
    TempDir target;
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    dirView()->selectionModel()->setCurrentIndex(dirView()->GetTreeModel()->index(0, 0, top),
                                                 QItemSelectionModel::ClearAndSelect);  // VAULT
    filesView()->selectAll();  // MAPS, readme.txt
    for (const std::string& answer : {target.path().string(), target / "missing"}) {
        extractAnswer = QString::fromStdString(answer);
        Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    }
    // The second target does not exist: its box says so, and the note of
    // the first is gone.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(note->isHidden());

    extractAnswer = QString::fromStdString(target.path().string());
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_TRUE(note->isVisible());
    openAnswer = Native(otherPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(note->isHidden());
}

}  // namespace

#include "PaneExtractionTest.moc"
