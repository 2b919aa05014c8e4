// Files dropped from a file manager onto the list and the tree, and files
// opened in their program put back when that program saves them: the whole
// window, the drop menu and the question answered through their hooks.
#include "MainWindowFixture.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include <QDialog>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "ArchiveEditor.h"
#include "ArchiveSaveRunner.h"
#include "ArchiveSaver.h"
#include "CommandIds.h"
#include "DesktopOpener.h"
#include "DropMenu.h"
#include "FileDropTarget.h"
#include "FileListModel.h"
#include "PutBackWatcher.h"
#include "ReplacedHandler.h"
#include "SaveAsPrompt.h"

namespace {

// Holds the runner's save at its first report until the gate goes.
struct HeldSave {
    std::shared_ptr<std::atomic<bool>> go = std::make_shared<std::atomic<bool>>(false);
    explicit HeldSave(ArchiveSaveRunner& runner)
    {
        runner.saveProgress = [go = go](std::uint64_t, std::uint64_t) {
            while (!go->load())
                std::this_thread::yield();
        };
    }
    ~HeldSave() { *go = true; }
};

class DropAndPutBackTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        newFile = dir / "new.txt";
        secondFile = dir / "second.txt";
        WriteFileBytes(newFile, "new");
        WriteFileBytes(secondFile, "second");
    }

    QModelIndex TreeItem(const QStringList& names) const
    {
        QModelIndex item = dirView()->GetTreeModel()->index(0, 0);
        for (const QString& name : names) {
            const QAbstractItemModel* model = dirView()->model();
            QModelIndex next;
            for (int row = 0; row < model->rowCount(item) && !next.isValid(); ++row) {
                if (dirView()->GetItemText(model->index(row, 0, item)) == name)
                    next = model->index(row, 0, item);
            }
            item = next;
        }
        return item;
    }

    void ShowInList(const QStringList& names)
    {
        dirView()->selectionModel()->setCurrentIndex(TreeItem(names), QItemSelectionModel::ClearAndSelect);
    }

    // Drags `paths` from outside over `view` to `at` and drops them there;
    // true when the drag was taken.
    bool Drop(QAbstractItemView* view, const std::vector<std::string>& paths, const QPoint& at)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        QApplication::sendEvent(view->viewport(), &move);
        outlined = view == dirView() ? frame()->GetTreeDropTarget()->GetOutlinedItem()
                                     : frame()->GetListDropTarget()->GetOutlinedItem();
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(view->viewport(), &drop);
        return drop.isAccepted();
    }

    QPoint ListRowPoint(const QString& name) const
    {
        const FileListModel* model = filesView()->GetListModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return CellCentre(*filesView(), model->index(row, 0));
        }
        return QPoint();
    }
    // A point of the list below its rows.
    QPoint ListEmptyPoint() const { return QPoint(20, filesView()->viewport()->height() - 5); }

    // The drop menu answers `choice` and keeps what it offered.
    DropChoice choice = DropChoice::Cancel;
    std::vector<DropOffer> offers;
    ReplacedHandler<DropChooser> chooser{SetDropChooser, [this](const DropOffer& offer) {
                                             offers.push_back(offer);
                                             return choice;
                                         }};
    std::string newFile;
    std::string secondFile;
    QModelIndex outlined;  // the item outlined while the last drag was over its pane
};

TEST_F(DropAndPutBackTest, TheDropMenuAddsToTheFolderUnderThePointerOrOpensTheFileAsAnArchive)
{
    ASSERT_TRUE(Start({demoPath}));
    ShowInList({"VAULT"});  // MAPS, readme.txt
    struct Case {
        const char* name;
        bool onTree;
        QStringList treeItem;  // where on the tree, or
        QString listRow;       // which row of the list (empty: below the rows)
        std::vector<std::string> dropped;
        DropChoice choice;
        QString offeredFolder;
        bool offeredOpen;
        std::vector<std::string> added;  // then in the change set
    };
    const std::vector<Case> cases = {
        {"list, below the rows", false, {}, "", {newFile}, DropChoice::Add, "VAULT", true, {"\\VAULT\\new.txt"}},
        {"list, a file row", false, {}, "readme.txt", {newFile}, DropChoice::Add, "VAULT", true, {"\\VAULT\\new.txt"}},
        {"list, a folder row", false, {}, "MAPS", {newFile}, DropChoice::Add, "MAPS", true, {"\\VAULT\\MAPS\\new.txt"}},
        {"tree, a folder",
         true,
         {"VAULT", "MAPS"},
         "",
         {newFile},
         DropChoice::Add,
         "MAPS",
         true,
         {"\\VAULT\\MAPS\\new.txt"}},
        {"tree, the top item", true, {}, "", {newFile}, DropChoice::Add, "DEMO.DAT", true, {"\\new.txt"}},
        {"two files and a folder",
         false,
         {},
         "",
         {newFile, secondFile, dir / "sub"},
         DropChoice::Add,
         "VAULT",
         false,
         {"\\VAULT\\new.txt", "\\VAULT\\second.txt", "\\VAULT\\sub\\inner.txt"}},
        {"cancelled", false, {}, "", {newFile}, DropChoice::Cancel, "VAULT", true, {}},
    };
    std::filesystem::create_directory(dir / "sub");
    WriteFileBytes(dir / "sub/inner.txt", "inner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offers.clear();
        choice = c.choice;
        dirView()->expandAll();
        QAbstractItemView* pane = c.onTree ? static_cast<QAbstractItemView*>(dirView()) : filesView();
        const QPoint at = c.onTree ? CellCentre(*dirView(), TreeItem(c.treeItem))
                                   : (c.listRow.isEmpty() ? ListEmptyPoint() : ListRowPoint(c.listRow));
        ASSERT_TRUE(Drop(pane, c.dropped, at));
        if (c.onTree) {
            EXPECT_EQ(outlined, TreeItem(c.treeItem));  // the folder under the pointer stands out
        }
        ASSERT_TRUE(WaitUntil([&] { return !offers.empty(); }));
        EXPECT_EQ(offers.front().folderName, c.offeredFolder);
        EXPECT_EQ(offers.front().canOpen, c.offeredOpen);
        EXPECT_EQ(offers.front().globalPos, pane->viewport()->mapToGlobal(at));
        EXPECT_FALSE(frame()->GetTreeDropTarget()->GetOutlinedItem().isValid());
        QApplication::processEvents();
        EXPECT_EQ(frame()->GetEditor()->Stack().count(), c.added.empty() ? 0 : 1);  // one undo step
        for (const std::string& path : c.added)
            EXPECT_NE(doc()->GetChanges() ? doc()->GetChanges()->Find(path) : nullptr, nullptr) << path;
        EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "Demo.dat");
        EXPECT_TRUE(messages.messages().empty());
        doc()->DiscardChanges();
        ShowInList({"VAULT"});
    }

    // The list shows the changes' live tree: a folder just added takes drops.
    choice = DropChoice::Add;
    ASSERT_TRUE(Drop(filesView(), {dir / "sub"}, ListEmptyPoint()));
    ASSERT_TRUE(WaitUntil([&] { return !ListRowPoint("sub").isNull(); }));
    ASSERT_TRUE(Drop(filesView(), {newFile}, ListRowPoint("sub")));
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetEditor()->Stack().count() == 2; }));
    EXPECT_NE(doc()->GetChanges()->Find("\\VAULT\\sub\\new.txt"), nullptr);
    EXPECT_EQ(offers.back().folderName, QStringLiteral("sub"));
    doc()->DiscardChanges();

    // Open as archive goes the way a drop on the window does.
    choice = DropChoice::OpenAsArchive;
    ASSERT_TRUE(Drop(filesView(), {otherPath}, ListEmptyPoint()));
    ASSERT_TRUE(WaitUntil([&] { return doc()->m_pArchive->GetArchiveName() == "Other.dat"; }));
    EXPECT_EQ(doc()->GetChanges(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DropAndPutBackTest, WithoutAnArchiveADropOpensAndWhileAJobRunsItIsRefused)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Drop(filesView(), {demoPath}, ListEmptyPoint()));
    ASSERT_TRUE(WaitUntil([&] { return doc()->m_pArchive && doc()->m_pArchive->GetArchiveName() == "Demo.dat"; }));
    EXPECT_TRUE(offers.empty());  // nowhere to add to: no menu

    TempDir target;
    extractAnswer = QString::fromStdString(target.path().string());
    ExtractionRunner& runner = frame()->GetViewCommands()->GetRunner();
    runner.progressDelay = std::chrono::hours(1);
    JobGate held(runner);
    ClickVaultInTree();
    Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(frame()->GetViewCommands()->IsRunning());
    EXPECT_FALSE(Drop(filesView(), {newFile}, ListEmptyPoint()));
    EXPECT_FALSE(Drop(dirView(), {newFile}, CellCentre(*dirView(), TreeItem({"VAULT"}))));
    QApplication::processEvents();
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(doc()->GetChanges(), nullptr);
}

class PutBackTest : public DropAndPutBackTest {
protected:
    // Opens readme.txt of VAULT as Enter does; returns the file written for
    // its program.
    std::string OpenReadme()
    {
        ShowInList({"VAULT"});
        const FileListModel* model = filesView()->GetListModel();
        const CArchiveEntry* readme = nullptr;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->GetEntry(row))
                readme = model->GetEntry(row);
        }
        EXPECT_NE(readme, nullptr);
        EXPECT_TRUE(frame()->GetViewCommands()->Open(*filesView(), readme));
        EXPECT_TRUE(WaitForCommands());
        EXPECT_TRUE(WaitUntil([&] { return !opened.empty(); }));
        return opened.empty() ? std::string() : opened.back().toLocalFile().toStdString();
    }

    // Waits until the watcher has looked at every change it was told of.
    bool Settled()
    {
        QApplication::processEvents();
        return WaitUntil([&] { return !frame()->GetPutBackWatcher()->IsSettling(); });
    }

    std::vector<QUrl> opened;
    ReplacedHandler<DesktopUrlOpener> opener{SetDesktopUrlOpener, [this](const QUrl& url) {
                                                 opened.push_back(url);
                                                 return true;
                                             }};
    const std::string question = "readme.txt was changed in its program. Put it back into the archive?";
};

TEST_F(PutBackTest, ASaveInItsProgramIsAskedOnceAndYesReplacesTheArchivesFile)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string file = OpenReadme();
    ASSERT_EQ(ReadFileBytes(file), "hello");
    EXPECT_EQ(frame()->GetPutBackWatcher()->WatchedCount(), 1u);

    // A program that saves in two writes, then one that writes the same
    // bytes again: one question, then none.
    WriteFileBytes(file, "hel");
    WriteFileBytes(file, "hello, world");
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    EXPECT_EQ(doc()->GetChanges(), nullptr);  // No: nothing put back
    WriteFileBytes(file, "hello, world");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(messages.messages().size(), 1u);

    // A program that writes a new file and renames it over the old one.
    messages.clear();
    messages.answer = true;
    const std::string saved = file + ".new";
    WriteFileBytes(saved, "put back");
    std::filesystem::rename(saved, file);
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    ASSERT_NE(doc()->GetChanges(), nullptr);
    const ChangeNode* node = doc()->GetChanges()->Find("\\VAULT\\readme.txt");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->changed);
    EXPECT_EQ(ReadFileBytes(node->data.source.string()), "put back");
    EXPECT_EQ(frame()->GetEditor()->Stack().count(), 1);

    // What was put back is a copy: the program's next save leaves it as it
    // was and asks again.
    messages.clear();
    messages.answer = false;
    WriteFileBytes(file, "later");
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    EXPECT_EQ(ReadFileBytes(node->data.source.string()), "put back");

    // Deleted by its program: no longer watched, nothing said.
    messages.clear();
    std::filesystem::remove(file);
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetPutBackWatcher()->WatchedCount() == 0; }));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PutBackTest, AFileRenamedInTheChangesIsPutBackWhereItIsNow)
{
    ASSERT_TRUE(Start({demoPath}));
    ArchiveChange rename;
    rename.kind = ArchiveChange::Kind::Rename;
    rename.path = "\\VAULT\\readme.txt";
    rename.to = "\\VAULT\\notes.txt";
    ASSERT_TRUE(frame()->GetEditor()->Make(rename, QStringLiteral("Rename readme.txt")));
    const std::string file = OpenReadme();  // the row shows notes.txt now
    messages.answer = true;
    WriteFileBytes(file, "renamed, then edited");
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    EXPECT_EQ(messages.messages(),
              std::vector<std::string>{"notes.txt was changed in its program. Put it back into the archive?"});
    const ChangeNode* node = doc()->GetChanges()->Find("\\VAULT\\notes.txt");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ReadFileBytes(node->data.source.string()), "renamed, then edited");
}

TEST_F(PutBackTest, WhileASaveRunsDropsAreRefusedAndPutBackWaitsForItsEnd)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string file = OpenReadme();
    ArchiveChange folder;
    folder.kind = ArchiveChange::Kind::NewFolder;
    folder.path = "\\VAULT\\NEW";
    ASSERT_TRUE(frame()->GetEditor()->Make(folder, QStringLiteral("New Folder NEW")));
    // The save is held at its first piece, before its progress dialog.
    ArchiveSaveRunner& runner = frame()->GetSaver()->GetRunner();
    runner.progressDelay = std::chrono::hours(1);
    HeldSave held(runner);
    const std::string newPath = dir / "New.dat";
    ReplacedHandler<SaveAsPrompt> prompt{SetSaveAsPrompt,
                                         [&](QWidget*, const QString&) { return QString::fromStdString(newPath); }};
    ASSERT_TRUE(frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS));
    ASSERT_TRUE(frame()->IsSaving());

    // A drop could neither add nor open another archive now.
    EXPECT_FALSE(Drop(filesView(), {demoPath}, ListEmptyPoint()));
    EXPECT_FALSE(Drop(dirView(), {newFile}, CellCentre(*dirView(), TreeItem({"VAULT"}))));
    QApplication::processEvents();
    EXPECT_TRUE(offers.empty());

    // A Yes now would be refused, and the program's save lost with it.
    WriteFileBytes(file, "changed while saving");
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetPutBackWatcher()->IsSettling(); }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(messages.messages().empty());

    runner.Cancel();
    *held.go = true;
    ASSERT_TRUE(WaitUntil([&] { return !frame()->IsSaving(); }));
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    EXPECT_FALSE(std::filesystem::exists(newPath));
}

TEST_F(PutBackTest, AModalWindowDefersTheQuestionAndANewArchiveEndsTheWatch)
{
    ASSERT_TRUE(Start({demoPath}));
    std::string file = OpenReadme();
    QDialog modal(frame());
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == &modal; }));
    WriteFileBytes(file, "changed");
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetPutBackWatcher()->IsSettling(); }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(messages.messages().empty());
    modal.close();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(frame(), &activate);
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});

    messages.clear();
    file = OpenReadme();
    ASSERT_NE(app->OpenDocumentFile(otherPath), nullptr);
    ASSERT_EQ(doc()->m_pArchive->GetArchiveName(), "Other.dat");
    EXPECT_EQ(frame()->GetPutBackWatcher()->WatchedCount(), 0u);
    WriteFileBytes(file, "too late");
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
