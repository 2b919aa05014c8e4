// The window's commands on the selection of each view (the folder tree, the
// file list, the All folders results): what Extract writes and says, the
// current directory never moving, an empty selection said, dragged rows
// arriving as extracted files, Open, and quitting while a job runs.
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrl>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "CommandIds.h"
#include "DesktopOpener.h"
#include "ElidedLabel.h"
#include "ExtractionProgressDialog.h"
#include "ExtractionQuestions.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "PaneFixture.h"
#include "ReplacedHandler.h"
#include "SessionFolder.h"

namespace {

using PaneExtractionTest = PaneExtractFixture;
using Folder = std::map<std::string, std::string>;

// Each view's selection as Extract writes it, one case a row: the selection
// made, the target typed (empty: "out"), folders there before, what is
// written (all of it, or with `some` only these among more) and the messages.
TEST_F(PaneExtractionTest, EachViewExtractsItsSelection)
{
    const std::string out = dir / "out";
    const std::string missing = dir / "missing";
    const std::string cafe = "Caf\xC3\xA9\xE2\x82\xAC";
    auto inTree = [this](std::vector<const char*> path) {
        return [this, path]() -> const ViewSelection* {
            QModelIndex item = TreeItem({});
            for (const char* name : path) {
                for (int row = 0; row < tree().rowCount(item); ++row) {
                    if (tree().GetItemText(tree().index(row, 0, item)) == QString::fromUtf8(name)) {
                        item = tree().index(row, 0, item);
                        break;
                    }
                }
            }
            SelectInTree(item);
            return dirView;
        };
    };
    auto inList = [this, inTree](std::vector<const char*> path, std::vector<int> selected) {
        return [this, inTree, path, selected]() -> const ViewSelection* {
            inTree(path)();
            filesView->clearSelection();
            for (int row : selected)
                filesView->selectionModel()->select(list().index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return filesView;
        };
    };
    // The results of searching `text`, `selected` among them by row.
    auto inResults = [this](const char* text, std::vector<int> selected) {
        return [this, text, selected]() -> const ViewSelection* {
            findView->Search(QString::fromUtf8(text));
            findView->clearSelection();
            for (int row : selected)
                findView->selectionModel()->select(findView->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return findView;
        };
    };
    struct Case {
        const char* name;
        std::function<const ViewSelection*()> select;
        std::string target;
        std::vector<std::string> existing;
        Folder written;
        std::vector<std::string> messages;
        bool some = false;
    };
    // clang-format off
    const Case cases[] = {
        {"tree: the folder with every folder containing its name", inTree({"DATA", "MAPS"}), "", {},
         {{"MAPS/", ""}, {"MAPS/DEEP/", ""}, {"MAPS/DEEP/deep.bin", "deep!"}, {"MAPS/m1.map", std::string(1023, 'a')},
          {"MAPS/shared.txt", "from maps"}, {"MAPS/m2.map", std::string(1024, 'b')}}, {}},
        {"tree: the root folder, Windows-1252 names as UTF-8", inTree({"DATA"}), "", {},
         {{"DATA/" + cafe + "/\xC3\xBC.txt", "accented"}, {"DATA/SOUND/shared.txt", "from sound"},
          {"DATA/MAPS/DEEP/deep.bin", "deep!"}}, {}, true},
        {"tree: a target it cannot enter", inTree({"DATA", "MAPS"}), missing, {}, {},
         {"Could not change to directory " + missing}},
        {"tree: a folder that exists", inTree({"DATA", "MAPS"}), "", {"MAPS"}, {{"MAPS/", ""}},
         {"Could not make directory MAPS\nFile exists"}},
        {"list: folder rows as directories, then files", inList({"DATA", "MAPS"}, {4, 1, 2}), "", {},
         {{"OLD/", ""}, {"OLD/old.map", "old"}, {"m1.map", std::string(1023, 'a')}, {"m2.map", std::string(1024, 'b')}}, {}},
        {"list: a file found by name over the whole archive", inList({"DATA", "SOUND"}, {1}), "", {},
         {{"shared.txt", "from maps"}}, {}},
        {"list: a Windows-1252 folder row", inList({"DATA"}, {3}), "", {},
         {{cafe + "/", ""}, {cafe + "/\xC3\xBC.txt", "accented"}}, {}},
        {"list: a target it cannot make", inList({"DATA", "MAPS"}, {0, 2}), missing, {}, {},
         {"Could not create directory " + missing}},
        {"list: a folder that exists is skipped, the file written", inList({"DATA", "MAPS"}, {0, 2}), "", {"DEEP"},
         {{"DEEP/", ""}, {"m1.map", std::string(1023, 'a')}}, {"Could not create directory DEEP\nFile exists"}},
        {"results: exactly the files highlighted", inResults("shared", {1}), "", {}, {{"shared.txt", "from sound"}}, {}},
        {"results: several, from several folders", inResults("map", {0, 1, 2}), "", {},
         {{"m1.map", std::string(1023, 'a')}, {"m2.map", std::string(1024, 'b')}, {"old.map", "old"}}, {}},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        for (const std::string& folder : test.existing)
            std::filesystem::create_directory(out + "/" + folder);
        messages.clear();
        answer = QString::fromStdString(test.target.empty() ? out : test.target);
        Extract(*test.select());
        EXPECT_EQ(messages.messages(), test.messages);
        const Folder written = std::filesystem::exists(out) ? ReadFolder(out) : Folder();
        if (!test.some) {
            EXPECT_EQ(written, test.written);
            continue;
        }
        for (const auto& [name, bytes] : test.written) {
            ASSERT_EQ(written.count(name), 1u) << name;
            EXPECT_EQ(written.at(name), bytes) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PaneExtractionTest, TheCurrentDirectoryIsTheSameBeforeDuringAndAfterAnExtraction)
{
    std::filesystem::create_directories(dir.path() / "start");
    std::filesystem::current_path(dir.path() / "start");  // TempDir restores it
    const auto before = std::filesystem::current_path();
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    SelectRows({0, 2});  // DEEP, m1.map

    ExtractionRunner& runner = commands->GetRunner();
    std::vector<std::filesystem::path> during;
    runner.progressDelay = std::chrono::milliseconds(0);
    runner.jobProgress = [&](const ExtractionProgress&) { during.push_back(std::filesystem::current_path()); };
    runner.progressShown = [&](ExtractionProgressDialog&) { during.push_back(std::filesystem::current_path()); };
    Extract(*filesView);

    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_FALSE(during.empty());
    for (const auto& seen : during)
        EXPECT_EQ(seen, before);
    EXPECT_EQ(ReadFolder(dir / "out").at("m1.map"), std::string(1023, 'a'));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PaneExtractionTest, AnExtractionTellsWhatItWroteWhere)
{
    QSignalSpy spy(commands, &ViewCommands::ExtractionFinished);
    const QString out = QString::fromStdString((dir.path() / "out").string());

    proposal = "/stored/folder";
    SelectInTree(TreeItem({"DATA", "MAPS2"}));
    Extract(*dirView);  // OLD/old.map and m2.map
    EXPECT_EQ(proposals, std::vector<QString>{"/stored/folder"});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString().toStdString(), "Extracted 2 files (1.0 KB) to " + out.toStdString());
    EXPECT_EQ(spy.at(0).at(1).toString().toStdString(), out.toStdString());

    // A relative target is taken from the current directory and shown as
    // the full folder it named.
    std::filesystem::current_path(dir.path());
    answer = QStringLiteral("out/../out");
    SelectRows({1});  // m2.map
    Extract(*filesView);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString().toStdString(), "Extracted 1 file (1.0 KB) to " + out.toStdString());

    // A target that cannot be opened has its message, and an empty summary:
    // the status line drops the last one.
    answer = QString::fromStdString(dir / "missing");
    Extract(*filesView);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toString(), QString());
    EXPECT_EQ(spy.at(2).at(1).toString(), QString());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not create directory " + (dir / "missing")});
}

TEST_F(PaneExtractionTest, NothingSelectedIsSaidAndCancelWritesNothing)
{
    QSignalSpy spy(commands, &ViewCommands::NothingToExtract);
    Extract(*dirView);
    SelectInTree(TreeItem({"DATA"}));
    Extract(*filesView);
    Extract(*findView);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(proposals.empty());

    answer.reset();
    Extract(*dirView);
    EXPECT_EQ(proposals.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));

    // A view without an archive asks nothing.
    CVaultpryDoc otherDoc;
    CDirView lonely(&otherDoc);
    Extract(lonely);
    EXPECT_EQ(proposals.size(), 1u);
    EXPECT_EQ(spy.count(), 4);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PaneExtractionTest, DraggedRowsAreExtractedFirstAndThenDragged)
{
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    SelectRows({2, 0, 3});  // m1.map, DEEP, shared.txt
    EXPECT_TRUE(list().flags(list().index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(filesView->dragEnabled());
    ListDragOut& dragOut = commands->GetDragOut();
    std::vector<QList<QUrl>> dragged;
    dragOut.drag = [&](QWidget*, const QList<QUrl>& urls) { dragged.push_back(urls); };

    // While the rows are written, another drag starts nothing.
    ExtractionRunner& runner = commands->GetRunner();
    runner.progressDelay = std::chrono::milliseconds(0);
    std::atomic<bool> triedAgain{false};
    runner.jobProgress = [&](const ExtractionProgress&) {
        while (!triedAgain.load())
            std::this_thread::yield();
    };
    runner.progressShown = [&](ExtractionProgressDialog&) {
        commands->DragOut(filesView, *filesView);
        triedAgain = true;
    };
    commands->DragOut(filesView, *filesView);
    ASSERT_TRUE(WaitUntil([&] { return !dragged.empty() && !commands->IsRunning(); }));
    runner.jobProgress = nullptr;
    runner.progressShown = nullptr;
    EXPECT_TRUE(triedAgain);
    const QString first = dragOut.GetFolder();
    ASSERT_EQ(dragged.size(), 1u);
    // Folders first, then files, each in row order; only the top-level items.
    QStringList paths;
    for (const QUrl& url : dragged[0])
        paths.append(url.toLocalFile());
    EXPECT_EQ(paths, (QStringList{first + "/DEEP", first + "/m1.map", first + "/shared.txt"}));
    EXPECT_EQ(ReadFolder(first.toStdString()), (Folder{
                                                   {"DEEP/", ""},
                                                   {"DEEP/deep.bin", "deep!"},
                                                   {"m1.map", std::string(1023, 'a')},
                                                   {"shared.txt", "from maps"},
                                               }));

    // The same rows again are dragged at once from the same files.
    commands->DragOut(filesView, *filesView);
    EXPECT_FALSE(commands->IsRunning());
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_EQ(dragged[1], dragged[0]);

    // Other rows get a folder of their own; the previous one stays until
    // Vaultpry ends, since a file manager may still be copying from it.
    SelectInTree(TreeItem({"DATA", "Caf\xC3\xA9\xE2\x82\xAC"}));
    SelectRows({0});  // ü.txt
    commands->DragOut(filesView, *filesView);
    ASSERT_TRUE(WaitUntil([&] { return dragged.size() == 3; }));
    const QString second = dragOut.GetFolder();
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first + "/m1.map"));
    EXPECT_EQ(dragged[2], QList<QUrl>{QUrl::fromLocalFile(second + QString::fromUtf8("/\xC3\xBC.txt"))});
    EXPECT_TRUE(messages.messages().empty());

    // Both live in the session folder, which goes when Vaultpry ends.
    const QString session = SessionFolderPath();
    EXPECT_TRUE(first.startsWith(session + "/"));
    RemoveSessionFolder();
    EXPECT_FALSE(QFileInfo::exists(session));
}

TEST_F(PaneExtractionTest, OpenWritesTheFileWithTheRunnerAndSaysEveryRefusalAndFailure)
{
    std::vector<QUrl> opened;
    ReplacedHandler opener(SetDesktopUrlOpener, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    filesView->selectionModel()->setCurrentIndex(list().index(2, 0),  // m1.map
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_NE(filesView->GetEntryToOpen(), nullptr);
    ASSERT_FALSE(commands->IsRunning());
    ExtractionRunner& runner = commands->GetRunner();

    // No room for the file, no room for one more file, a file that cannot
    // be made: each said with its reason, nothing handed to a program.
    runner.calls.room = [](const Directory&) { return FileSystemRoom{1000, 1, false, 0}; };
    ASSERT_TRUE(commands->Open(*filesView));
    ASSERT_TRUE(WaitUntil([&] { return !commands->IsRunning(); }));
    runner.calls.room = [](const Directory&) { return FileSystemRoom{4096, 1u << 20, true, 0}; };
    ASSERT_TRUE(commands->Open(*filesView));
    ASSERT_TRUE(WaitUntil([&] { return !commands->IsRunning(); }));
    runner.calls = TargetCalls::System();
    runner.calls.injectedError = [](TargetCalls::Call call, const std::string&) {
        return call == TargetCalls::Call::CreateFile ? EACCES : 0;
    };
    ASSERT_TRUE(commands->Open(*filesView));
    ASSERT_TRUE(WaitUntil([&] { return !commands->IsRunning(); }));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{NotEnoughSpaceText(2000, 1000), NotEnoughInodesText(1, 0),
                                                             "Could not create file m1.map\nPermission denied"}));

    // Written whole, it is handed over.
    runner.calls = TargetCalls::System();
    messages.clear();
    ASSERT_TRUE(commands->Open(*filesView));
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(ReadFileBytes(opened[0].toLocalFile().toStdString()), std::string(1023, 'a'));
    EXPECT_TRUE(messages.messages().empty());
}

// The status bar of the whole window.
class ExtractionStatusTest : public MainWindowFixture {};

// Whatever an interrupted extraction of the demo archive wrote is whole.
void ExpectOnlyWholeDemoFiles(const TempDir& target)
{
    for (const auto& [name, bytes] : ReadFolder(target.path().string())) {
        if (name.back() != '/') {
            EXPECT_TRUE(bytes == "AAA" || bytes == "hello") << name;
        }
    }
}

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
    ASSERT_TRUE(WaitForCommands());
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

TEST_F(ExtractionStatusTest, AllFoldersExtractsTheHighlightedResultsNotAnEarlierSelection)
{
    ASSERT_TRUE(Start({demoPath}));
    TempDir target;
    extractAnswer = QString::fromStdString(target.path().string());
    // A folder clicked in the tree before: the tree is the active pane.
    ClickVaultInTree();
    ASSERT_EQ(frame()->GetActiveView(), dirView());

    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QTest::keyClicks(frame()->GetFilterEdit(), QStringLiteral("a"));  // a.map, readme.txt
    FindAnywhereView* results = frame()->GetFindAnywhereView();
    ASSERT_EQ(results->GetResultsModel()->rowCount(), 2);
    EXPECT_EQ(frame()->GetActiveSelection(), results);
    // Both highlighted, counted in the status line, offered by the context menu.
    results->selectAll();
    EXPECT_EQ(frame()->GetStatusBar()->GetCountsLabel()->text(), QStringLiteral("2 items, 2 selected (8 bytes)"));
    std::unique_ptr<QMenu> menu(frame()->GetViewCommands()->CreateContextMenu(results, *results, true, true));
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"&Open", "&Extract...", "-", "&Copy name", "Copy &path"}));

    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(WaitForCommands());
    EXPECT_EQ(extractedBy, std::vector<std::string>{"results"});
    EXPECT_EQ(ReadFolder(target.path().string()),
              (std::map<std::string, std::string>{{"a.map", "AAA"}, {"readme.txt", "hello"}}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionStatusTest, QuittingDuringAnExtractionAsksCancelsWaitsForWholeFilesAndEnds)
{
    ASSERT_TRUE(Start({demoPath}));
    TempDir target;
    extractAnswer = QString::fromStdString(target.path().string());
    bool quit = false;
    int asked = 0;
    ReplacedHandler question(ReplaceQuitQuestion, [&](QWidget*) {
        ++asked;
        return quit;
    });
    ExtractionRunner& runner = frame()->GetViewCommands()->GetRunner();
    runner.workers = 1;
    runner.progressDelay = std::chrono::hours(1);
    JobGate gate(runner);
    ClickVaultInTree();
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(frame()->GetViewCommands()->IsRunning());
    // What must wait is greyed; the window still answers.
    frame()->UpdateCommandUI();
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_FILE_EXTRACT)->isEnabled());
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_FILE_OPEN)->isEnabled());
    EXPECT_TRUE(frame()->GetMenuAction(cmd::ID_APP_EXIT)->isEnabled());
    // A name typed in place before the job started is not lost: the job
    // reads the archive, not the changes.
    emit filesView()->RenameRequested("\\VAULT\\readme.txt", QStringLiteral("notes.txt"));
    ASSERT_TRUE(WaitUntil([this] { return doc()->HasChanges(); }));
    EXPECT_NE(doc()->GetChanges()->Find("\\VAULT\\notes.txt"), nullptr);
    doc()->DiscardChanges();  // quitting below asks nothing of changes

    // No: the job goes on.
    frame()->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame()->isVisible());
    // Yes: the job is cancelled; the window waits for it, then closes.
    quit = true;
    frame()->GetMenuAction(cmd::ID_APP_EXIT)->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(frame()->isVisible());
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return !frame()->isVisible(); }));
    EXPECT_FALSE(frame()->GetViewCommands()->IsRunning());
    ExpectOnlyWholeDemoFiles(target);
    EXPECT_EQ(static_cast<ElidedLabel*>(frame()->GetExtractionNote())->GetFullText().left(22),
              QStringLiteral("Extraction cancelled: "));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionStatusTest, TheApplicationEndingDuringAnExtractionCancelsAndWaitsForTheJob)
{
    ASSERT_TRUE(Start({demoPath}));
    TempDir target;
    extractAnswer = QString::fromStdString(target.path().string());
    ExtractionRunner& runner = frame()->GetViewCommands()->GetRunner();
    runner.workers = 1;
    runner.progressDelay = std::chrono::milliseconds(0);
    // The job waits at its first report until the window is going (its
    // panes go before its commands).
    JobGate gate(runner);
    QObject::connect(filesView(), &QObject::destroyed, [go = gate.go] { *go = true; });
    bool shown = false;
    runner.progressShown = [&shown](ExtractionProgressDialog&) { shown = true; };
    ClickVaultInTree();
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(WaitUntil([&] { return shown; }));

    app.reset();  // the window, its dialog and its runner go; the document after them

    ExpectOnlyWholeDemoFiles(target);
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
        ASSERT_TRUE(WaitForCommands());
    }
    // The second target does not exist: its box says so, and the note of
    // the first is gone.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(note->isHidden());

    extractAnswer = QString::fromStdString(target.path().string());
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(WaitForCommands());
    EXPECT_TRUE(note->isVisible());
    openAnswer = Native(otherPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(note->isHidden());
}

}  // namespace

#include "PaneExtractionTest.moc"
