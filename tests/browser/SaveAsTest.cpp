// Saving the document's changes as a new archive in the window: the Save As
// dialog's refusals, Ctrl+S, the question before changes would be lost, an
// archive that was not read whole, and what waits while a save runs.
#include "MainWindowFixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "ArchiveBuilder.h"
#include "ArchiveEditor.h"
#include "ArchiveRewriter.h"
#include "ArchiveSaveRunner.h"
#include "ArchiveSaver.h"
#include "ChangeSet.h"
#include "CommandIds.h"
#include "EditCommands.h"
#include "ElidedLabel.h"
#include "ReplacedHandler.h"
#include "SaveAsPrompt.h"
#include "SaveProgressDialog.h"
#include "framework/RecentFileList.h"

namespace fs = std::filesystem;

namespace {

// What `folder` holds, by name.
std::vector<std::string> Names(const TempDir& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ArchiveChange DeleteChange(const std::string& path)
{
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::Delete;
    change.path = path;
    return change;
}

// The whole window over the demo archive, with the Save As dialog answered
// from a list (each answer once; none left is Cancel).
class SaveAsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        newPath = dir / "New.dat";
    }

    bool Change(const std::string& path = "\\VAULT\\readme.txt")
    {
        std::string error;
        const bool made = doc()->ApplyChange(DeleteChange(path), error);
        EXPECT_TRUE(made) << error;
        return made;
    }
    bool WaitForSave()
    {
        return WaitUntil([this] { return !frame() || !frame()->IsSaving(); });
    }
    // Holds the saves at their first report until `go`, their progress
    // dialog never shown; let go at the end of the test whatever happens.
    ArchiveSaveRunner& HoldSaves()
    {
        ArchiveSaveRunner& runner = frame()->GetSaver()->GetRunner();
        runner.progressDelay = std::chrono::hours(1);
        runner.saveProgress = [this](std::uint64_t, std::uint64_t) {
            while (!go.load())
                std::this_thread::yield();
        };
        return runner;
    }
    void TearDown() override
    {
        go = true;
        MainWindowFixture::TearDown();
    }

    std::string newPath;
    std::atomic<bool> go{false};
    std::vector<std::string> saveAnswers;
    std::vector<QString> proposals;  // what each Save As dialog proposed
    ReplacedHandler<SaveAsPrompt> prompt{SetSaveAsPrompt, [this](QWidget*, const QString& proposal) {
                                             proposals.push_back(proposal);
                                             if (saveAnswers.empty())
                                                 return QString();
                                             const QString answer = QString::fromStdString(saveAnswers.front());
                                             saveAnswers.erase(saveAnswers.begin());
                                             return answer;
                                         }};
};

TEST_F(SaveAsTest, SaveAsRefusesTheOpenArchiveUnderAnySpellingAndAnyFileThere)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string demoBytes = ReadFileBytes(demoPath);
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_FILE_SAVE_AS)->isEnabled());
    ASSERT_TRUE(Change());
    EXPECT_TRUE(frame()->GetMenuAction(cmd::ID_FILE_SAVE_AS)->isEnabled());
    EXPECT_EQ(frame()->GetMenuAction(cmd::ID_FILE_SAVE_AS)->text(), "Save &As...\tCtrl+Shift+S");

    fs::create_symlink(demoPath, dir / "link.dat");
    const std::string dotted = dir.path().string() + "/./Demo.dat";
    saveAnswers = {demoPath, dir / "link.dat", dotted, otherPath, newPath};
    ASSERT_TRUE(dirView()->SelectFolderPath("\\VAULT"));
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ASSERT_TRUE(WaitForSave());

    const std::string never = " is the archive that is open, which Vaultpry never writes to. Choose another name.";
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{demoPath + never, dir / "link.dat" + never, dotted + never,
                                                             otherPath + " already exists."}));
    ASSERT_EQ(proposals.size(), 5u);
    EXPECT_EQ(proposals[0], Native(dir / "Demo-new.dat"));
    EXPECT_EQ(proposals[1], Native(demoPath));  // asked again with the refused answer
    EXPECT_EQ(ReadFileBytes(demoPath), demoBytes);

    // The window shows the new archive, without changes, and says what it wrote.
    EXPECT_EQ(doc()->GetPathName(), newPath);
    EXPECT_FALSE(doc()->HasChanges());
    EXPECT_EQ(static_cast<ElidedLabel*>(frame()->GetExtractionNote())->GetFullText(),
              "Saved 2 files to " + Native(newPath));
    ASSERT_EQ(doc()->m_pArchive->GetEntries().size(), 2u);
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_FILE_SAVE_AS)->isEnabled());
    // ... in the folder the user was in.
    EXPECT_EQ(dirView()->GetSelectedFolderPath(), "\\VAULT");
    EXPECT_EQ(filesView()->GetShownFolderPath(), "\\VAULT");

    // The open archive's path is refused also when its file is gone.
    ASSERT_TRUE(Change("\\TOP.TXT"));
    fs::remove(newPath);
    messages.clear();
    saveAnswers = {newPath};
    frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{newPath + never});
    EXPECT_FALSE(frame()->IsSaving());
    EXPECT_FALSE(fs::exists(newPath));
    EXPECT_TRUE(doc()->HasChanges());
}

TEST_F(SaveAsTest, CtrlSWithChangesOpensSaveAsAndWithoutLeavesTheArchiveAsItIs)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string demoBytes = ReadFileBytes(demoPath);
    const auto modified = fs::last_write_time(demoPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(proposals.empty());
    ASSERT_TRUE(Change());
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(proposals.size(), 1u);  // answered Cancel
    EXPECT_FALSE(frame()->IsSaving());
    EXPECT_TRUE(doc()->HasChanges());
    EXPECT_EQ(ReadFileBytes(demoPath), demoBytes);
    EXPECT_EQ(fs::last_write_time(demoPath), modified);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Demo.dat", "Other.dat"}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SaveAsTest, TheQuestionBeforeChangesGoAnswersSaveAsDiscardOrCancel)
{
    enum class Step { Quit, Open, Recent };
    enum Answer { kSaveAs, kDiscard, kCancel };
    for (const Step step : {Step::Quit, Step::Open, Step::Recent}) {
        for (const int answer : {kSaveAs, kDiscard, kCancel}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step)) + "/" + std::to_string(answer));
            app.reset();
            fs::remove(newPath);
            QSettings().clear();  // the recent files of the last round
            messages.clear();
            ASSERT_TRUE(Start({otherPath}));
            ASSERT_TRUE(app->OpenDocumentFile(demoPath));  // Other.dat second in the recent files
            ASSERT_TRUE(Change());
            messages.choice = answer;
            saveAnswers = {newPath};
            openAnswer = Native(otherPath);
            if (step == Step::Quit)
                Press(QKeySequence(Qt::CTRL | Qt::Key_Q));
            else if (step == Step::Open)
                frame()->OnCmdMsg(cmd::ID_FILE_OPEN);
            else
                frame()->OnCmdMsg(cmd::ID_FILE_MRU_FILE1 + 1);
            ASSERT_TRUE(WaitForSave());
            // The step goes on after the save, once the new archive is open.
            const bool goesOn = answer != kCancel;
            if (answer == kSaveAs) {
                ASSERT_TRUE(WaitUntil(
                    [&] { return step == Step::Quit ? !frame()->isVisible() : doc()->GetPathName() == otherPath; }));
            }

            EXPECT_EQ(messages.messages(), std::vector<std::string>{"Save changes to Demo.dat as a new archive?"});
            EXPECT_EQ(fs::exists(newPath), answer == kSaveAs);
            if (step == Step::Quit) {
                EXPECT_EQ(frame()->isVisible(), !goesOn);
            } else {
                EXPECT_EQ(doc()->GetPathName(), goesOn ? otherPath : demoPath);
            }
            EXPECT_EQ(doc()->HasChanges(), !goesOn);
            EXPECT_EQ(app->GetRecentFileList()->GetCount(), answer == kSaveAs ? 3 : 2);  // none taken off
        }
    }
}

TEST_F(SaveAsTest, WhileASaveRunsWhatWouldChangeOrReplaceTheArchiveWaitsAndClosingWaitsForIt)
{
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_TRUE(Change());
    HoldSaves();
    saveAnswers = {newPath};
    frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS);
    ASSERT_TRUE(frame()->IsSaving());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    for (const int id : {cmd::ID_FILE_OPEN, cmd::ID_FILE_SAVE, cmd::ID_FILE_SAVE_AS, cmd::ID_FILE_EXTRACT,
                         cmd::ID_OPEN_ITEM, cmd::ID_VIEW_OWN_FILES, cmd::ID_OPTIONS, cmd::ID_EDIT_UNDO})
        EXPECT_FALSE(frame()->OnCmdMsg(id, true)) << id;
    for (const int id : {cmd::ID_VIEW_PREVIEW, cmd::ID_NEXT_PANE, cmd::ID_APP_ABOUT, cmd::ID_APP_EXIT})
        EXPECT_TRUE(frame()->OnCmdMsg(id, true)) << id;
    // Another archive waits too, whichever way it comes, and asks nothing.
    EXPECT_EQ(app->OpenDocumentFile(otherPath), nullptr);
    EXPECT_EQ(doc()->GetPathName(), demoPath);
    // A change from outside the menus (a drop, a file put back, a name
    // edited in place) is refused: the saving thread reads the change set.
    const std::size_t changes = doc()->GetChanges()->Count();
    ArchiveChange folder;
    folder.kind = ArchiveChange::Kind::NewFolder;
    folder.path = "\\VAULT\\WAITING";
    EXPECT_FALSE(frame()->GetEditor()->Make(folder, QStringLiteral("New Folder")));
    // A name typed in place as the save started says so too.
    EXPECT_FALSE(frame()->GetEditCommands()->Rename("\\VAULT\\ART", QStringLiteral("PICTURES")));
    EXPECT_EQ(doc()->GetChanges()->Count(), changes);
    const std::string refusal = "The changes are being saved: wait until the save has ended.";
    EXPECT_EQ(messages.messages(), std::vector<std::string>(2, refusal));
    messages.clear();

    // Closing waits for the save; saved, the window closes without a question.
    EXPECT_FALSE(frame()->close());
    EXPECT_TRUE(frame()->isVisible());
    go = true;
    ASSERT_TRUE(WaitUntil([this] { return !frame()->isVisible(); }));
    EXPECT_TRUE(fs::exists(newPath));
    EXPECT_EQ(doc()->GetPathName(), newPath);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SaveAsTest, KeepingTheChangesDeclinesTheReloadOfThatChange)
{
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_TRUE(Change());
    WriteFileBytes(demoPath, BuildArchiveBytes({FolderNode("SECOND", {})}));
    messages.answer = true;  // Reload it: Yes; the changes' question: Cancel, its default
    EXPECT_FALSE(frame()->OfferReload());
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{demoPath + " has changed on disk. Reload it?",
                                                             "Save changes to Demo.dat as a new archive?"}));
    EXPECT_TRUE(doc()->HasChanges());
    // The window comes to the front again as the question goes: that
    // change of the file is not asked about again.
    messages.clear();
    EXPECT_FALSE(frame()->OfferReload());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(doc()->HasChanges());
}

TEST_F(SaveAsTest, TheEditMenuIsGreyedWhileASaveRunsWhateverUpdatesItAndComesBackAfter)
{
    ASSERT_TRUE(Start({demoPath}));
    ArchiveChange folder;
    folder.kind = ArchiveChange::Kind::NewFolder;
    folder.path = "\\VAULT\\MADE";
    ASSERT_TRUE(frame()->GetEditor()->Make(folder, QStringLiteral("New Folder MADE")));
    QAction* undo = frame()->GetMenuAction(cmd::ID_EDIT_UNDO);
    ASSERT_TRUE(undo->isEnabled());
    ArchiveSaveRunner& runner = HoldSaves();
    saveAnswers = {newPath};
    frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS);
    ASSERT_TRUE(frame()->IsSaving());
    EXPECT_FALSE(undo->isEnabled());
    // A click in a pane updates the Edit menu by itself: it stays greyed.
    frame()->GetEditCommands()->UpdateActions();
    EXPECT_FALSE(undo->isEnabled());

    runner.Cancel();
    go = true;
    ASSERT_TRUE(WaitForSave());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(fs::exists(newPath));
}

TEST_F(SaveAsTest, AnArchiveNotReadWholeIsSavedOnlyAfterTheUserSaysYes)
{
    std::string bytes = ReadFileBytes(demoPath);
    bytes[32] = 7;  // TOP.TXT's record is of no known type
    WriteFileBytes(demoPath, bytes);
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_FALSE(doc()->m_pArchive->GetLoadReport().ReadWhole());
    ASSERT_TRUE(Change());
    messages.clear();
    saveAnswers = {newPath};

    frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS);  // answered No, the default
    ASSERT_EQ(messages.messages().size(), 1u);
    const std::string question = messages.messages()[0];
    EXPECT_EQ(question.rfind(demoPath + " was not read whole (", 0), 0u) << question;
    EXPECT_NE(question.find("). Save only what was read?"), std::string::npos) << question;
    EXPECT_TRUE(proposals.empty());

    messages.choice = 0;
    frame()->OnCmdMsg(cmd::ID_FILE_SAVE_AS);
    ASSERT_TRUE(WaitForSave());
    EXPECT_EQ(proposals.size(), 1u);
    EXPECT_EQ(doc()->GetPathName(), newPath);
    EXPECT_TRUE(doc()->m_pArchive->GetLoadReport().ReadWhole());
}

}  // namespace
