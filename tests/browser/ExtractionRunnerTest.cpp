// The browser's runner of extraction jobs: the job off the user-interface
// thread with Start() returning at once, the progress dialog only for a job
// that is still running, Cancel, messages one at a time in plan order, the
// status line's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ExtractionProgressDialog.h"
#include "ExtractionQuestions.h"
#include "ExtractionRunner.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "ReplacedHandler.h"
#include "TestSupport.h"

namespace {

// Runs real extraction jobs on a small archive in a temporary folder and checks the result, the
// messages and the files left behind. Run() starts a job with the fixture's selection and target
// and serves the event loop until the completion callback has come, so selection, answers and the
// runner's hooks must be set before it. The failure question and summary are replaced by recorders
// for the length of each test. Tests of timing hold the job inside jobProgress until the
// user-interface thread has done its part. The status line's texts and the repeats box are tested
// without a job.
TEST(ExtractionTextTest, TheStatusLineSaysWhatWasWrittenWhere)
{
    ExtractionResult result;
    result.filesWritten = 1234;
    // 56 shifted left by 20 is 58,720,256 bytes, which the text shows as 56 MB.
    result.bytesWritten = 56ull << 20;
    EXPECT_EQ(ExtractionSummaryText(result, "/home/me/out"), "Extracted 1,234 files (56 MB) to /home/me/out");
    result.filesWritten = 1;
    result.bytesWritten = 10;
    EXPECT_EQ(ExtractionSummaryText(result, "/out"), "Extracted 1 file (10 bytes) to /out");
    // Failures are added after a semicolon; the count of written files before it stays as it was.
    result.failureCount = 3000;
    EXPECT_EQ(ExtractionSummaryText(result, "/out"),
              "Extracted 1 file (10 bytes) to /out; 3,000 could not be extracted");
    result.failureCount = 0;
    // Cancelling changes the opening words, and the failure part is gone because the count was set
    // back to 0.
    result.cancelled = true;
    EXPECT_EQ(ExtractionSummaryText(result, "/out"), "Extraction cancelled: 1 file (10 bytes) written to /out");
}

// An archive with folders A, B, C (one file each) and huge with six large
// files, opened; a target folder; messages recorded.
class ExtractionRunnerTest : public testing::Test {
protected:
    static constexpr int kBigFiles = 6;
    // 1,048,576 bytes for each file, so the huge folder holds 6,291,456 bytes in all.
    static constexpr size_t kBigSize = 1u << 20;

    void SetUp() override
    {
        std::vector<ArchiveNode> big;
        // Each file is filled with one letter of its own, big0 with 'a' up to big5 with 'f', so a
        // test can work out the expected contents from the name.
        for (int i = 0; i < kBigFiles; ++i)
            big.push_back(FileNode("big" + std::to_string(i) + ".bin", std::string(kBigSize, static_cast<char>('a' + i))));
        WriteFileBytes(dir / "test.dat", BuildArchiveBytes({FolderNode("ROOT", {
                                                                          FolderNode("A", {FileNode("a.txt", "a")}),
                                                                          FolderNode("B", {FileNode("b.txt", "b")}),
                                                                          FolderNode("C", {FileNode("c.txt", "c")}),
                                                                          FolderNode("huge", big),
                                                                      })}));
        archive = std::make_unique<CArchiveFile>(dir / "test.dat");
        ASSERT_TRUE(archive->IsOpen());
        std::filesystem::create_directory(dir / "out");
        target = QString::fromStdString(dir / "out");
        // The recorder captures this fixture, so TearDown() must put the previous handler back
        // before the fixture is destroyed.
        m_previousQuestion = ReplaceFailureQuestion([this](QWidget*, const std::string& text) {
            asked.push_back(text);
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            // The text has been added already, so the first question finds a size of 1 and takes
            // answers[0]. With two answers, the third question gets Skip.
            return asked.size() <= answers.size() ? answers[asked.size() - 1] : FailureChoice::Skip;
        });
        m_previousSummary =
            ReplaceFailureSummary([this](QWidget*, const ExtractionResult& result, DirectoryWording wording) {
                summaries.push_back(FailureSummaryHeading(result) + "\n" + FailureSummaryLines(result, wording));
            });
    }
    void TearDown() override
    {
        ReplaceFailureQuestion(m_previousQuestion);
        ReplaceFailureSummary(m_previousSummary);
    }

    // Starts the job and serves the event loop until it has ended.
    ExtractionResult Run()
    {
        ExtractionResult result;
        bool done = false;
        // The callback writes to locals of this function, which is why Run() waits for done before
        // it returns.
        const bool started = runner.Start(*archive, selection, target, "Could not change to directory ",
                                          [&](const ExtractionResult& ended) {
                                              result = ended;
                                              done = true;
                                          });
        // Either the job has started and its callback is still to come, or Start() returned false
        // and the callback has been called already. This must be checked before events are served,
        // because serving them lets a started job report its end.
        EXPECT_EQ(started, !done);  // a refusal is told at once
        EXPECT_TRUE(WaitUntil([&] { return done; }));
        EXPECT_FALSE(runner.IsRunning());
        return result;
    }

    TempDir dir;
    MessageRecorder messages;
    QWidget window;
    std::unique_ptr<CArchiveFile> archive;
    // Declared after the window and the archive, so it is destroyed before both of them.
    ExtractionRunner runner{&window};
    ExtractionSelection selection;
    QString target;
    // The failure boxes' texts, the answers given to them in turn (Skip
    // when none is left), and the summaries shown.
    std::vector<std::string> asked;
    std::vector<FailureChoice> answers;
    std::vector<std::string> summaries;

private:
    FailureQuestion m_previousQuestion;
    FailureSummary m_previousSummary;
};

TEST_F(ExtractionRunnerTest, FailuresComeOneAtATimeInPlanOrderWhileTheCurrentDirectoryStays)
{
    std::filesystem::create_directories(dir.path() / "elsewhere");
    // A folder that is neither the target nor its parent, so a job that changed directory to do
    // its work would be noticed.
    std::filesystem::current_path(dir.path() / "elsewhere");  // TempDir restores it
    const auto before = std::filesystem::current_path();
    // A and C exist beforehand and so cannot be created; B and huge can.
    std::filesystem::create_directory(dir.path() / "out" / "A");
    std::filesystem::create_directory(dir.path() / "out" / "C");
    selection.folders = {"A", "B", "C", "huge"};
    selection.files = {"missing.txt", "b.txt"};

    std::atomic<int> showing{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::filesystem::path> seenOnTheJobsThread;
    // Filled while the job runs and read only after Run() has returned.
    runner.jobProgress = [&](const ExtractionProgress&) { seenOnTheJobsThread.push_back(std::filesystem::current_path()); };
    // The recorder runs inside the box's hook; a second call while one is
    // still "up" would be a box shown beside another.
    ReplacedHandler<FailureQuestion> wrapper(ReplaceFailureQuestion, [&](QWidget* parent, const std::string& text) {
        // fetch_add returns the value before the addition, so anything but 0 means another box has
        // not returned yet.
        if (showing.fetch_add(1) != 0)
            overlapped = true;
        EXPECT_EQ(std::filesystem::current_path(), before);
        // Serving events inside the box gives a second failure the chance to be shown too early,
        // which is the overlap being looked for.
        QApplication::processEvents();  // the job goes on meanwhile
        // The previous handler is the recorder from SetUp(), so asked and answers work as in the
        // other tests.
        const FailureChoice choice = wrapper.Previous()(parent, text);
        showing.fetch_sub(1);
        return choice;
    });

    const ExtractionResult result = Run();

    // Each with its reason on a line of its own.
    EXPECT_EQ(asked, (std::vector<std::string>{"Could not create directory A\nFile exists",
                                               "Could not create directory C\nFile exists",
                                               "Could not find file missing.txt."}));
    EXPECT_TRUE(messages.messages().empty());
    // Each failure was asked about on its own, so nothing is left to sum up.
    EXPECT_TRUE(summaries.empty());
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(result.failures.size(), 3u);
    // B/b.txt, b.txt picked by name into the target itself, and the six big files: 8 in all.
    EXPECT_EQ(result.filesWritten, 2u + kBigFiles);
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Without a single report the loop below would check nothing and still pass.
    ASSERT_FALSE(seenOnTheJobsThread.empty());
    for (const auto& seen : seenOnTheJobsThread)
        EXPECT_EQ(seen, before);
    const auto written = ReadFolder(dir / "out");
    EXPECT_EQ(written.at("B/b.txt"), "b");
    EXPECT_EQ(written.at("b.txt"), "b");
    EXPECT_EQ(written.at("huge/big5.bin"), std::string(kBigSize, 'f'));
    // A folder that could not be created takes its contents with it: a.txt is not written into the
    // A that was there before.
    EXPECT_EQ(written.count("A/a.txt"), 0u);
}

TEST_F(ExtractionRunnerTest, TheProgressDialogAppearsForAJobStillRunningAndGoesWithIt)
{
    selection.folders = {"huge"};
    // No wait before the dialog; the hook below keeps the job running until it is shown.
    runner.progressDelay = std::chrono::milliseconds(0);
    // The job waits at its first report until the dialog is up: it is a
    // long job, whatever the machine's speed.
    std::atomic<bool> dialogUp{false};
    runner.jobProgress = [&](const ExtractionProgress&) {
        // This loop runs off the user-interface thread, which stays free to show the dialog and
        // set the flag. Called on that thread it would never end.
        while (!dialogUp.load())
            std::this_thread::yield();
    };
    int shown = 0;
    runner.progressShown = [&](ExtractionProgressDialog& dialog) {
        ++shown;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(dialog.GetCancelButton()->text(), "Cancel");
        dialogUp = true;
    };

    const ExtractionResult result = Run();

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(result.Complete());
    // The dialog must be gone by the time the end of the job has been reported, or it would go on
    // blocking the window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, AJobThatEndsBeforeTheDelayShowsNoDialog)
{
    selection.folders = {"A", "B"};
    // Far longer than the job can take, so a dialog shown here cannot be put down to a slow
    // machine.
    runner.progressDelay = std::chrono::hours(1);
    runner.progressShown = [](ExtractionProgressDialog&) { ADD_FAILURE() << "a dialog for a short job"; };
    EXPECT_TRUE(Run().Complete());
    // ReadFolder() lists folders as well as files: A/, A/a.txt, B/ and B/b.txt.
    EXPECT_EQ(ReadFolder(dir / "out").size(), 4u);
}

TEST_F(ExtractionRunnerTest, CancelInTheDialogStopsTheJobAndLeavesWholeFilesOnly)
{
    selection.folders = {"huge"};
    // With one worker held at its first report, the six files cannot all be finished before the
    // click.
    runner.workers = 1;
    runner.progressDelay = std::chrono::milliseconds(0);
    std::atomic<bool> cancelled{false};
    // The job may go on only after Cancel has been clicked, so the request reaches a job that
    // still has work left.
    runner.jobProgress = [&](const ExtractionProgress&) {
        while (!cancelled.load())
            std::this_thread::yield();
    };
    runner.progressShown = [&](ExtractionProgressDialog& dialog) {
        dialog.GetCancelButton()->click();
        // The click only asks for the stop. The dialog stays up with its button disabled, so that
        // Cancel cannot be pressed twice while the job winds down.
        EXPECT_TRUE(dialog.IsCancelRequested());
        EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
        EXPECT_EQ(dialog.GetNameLabel()->text(), "Cancelling...");
        cancelled = true;
    };

    const ExtractionResult result = Run();

    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(result.filesWritten, static_cast<std::uint64_t>(kBigFiles));
    // Whatever is there is whole and named: no part of a file, no temporary.
    for (const auto& [name, bytes] : ReadFolder(dir / "out")) {
        // The folder's own entry ends in a slash and has no contents to compare.
        if (name == "huge/")
            continue;
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        ASSERT_EQ(name.rfind("huge/big", 0), 0u) << name;
        // Character 8 of "huge/big3.bin" is the digit: '3' - '0' + 'a' gives 'd', the letter
        // SetUp() filled that file with.
        EXPECT_EQ(bytes, std::string(kBigSize, name[8] - '0' + 'a')) << name;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, APlanLargerThanTheFreeSpaceIsOneMessageAndWritesNothing)
{
    selection.folders = {"huge"};
    // The first value is the number of free bytes, 1000, against more than six million needed.
    runner.calls.room = [](const Directory&) { return FileSystemRoom{1000, 1, false, 0}; };
    const ExtractionResult result = Run();
    ASSERT_TRUE(result.notEnoughSpace);
    EXPECT_EQ(result.bytesFree, 1000u);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{NotEnoughSpaceText(result.bytesNeeded, 1000)});
    // Not even the folder huge is there, so the space is checked before anything is created.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

TEST_F(ExtractionRunnerTest, ATargetThatCannotBeOpenedIsReportedWithTheCallersText)
{
    selection.folders = {"A"};
    target = QString::fromStdString(dir / "missing");
    EXPECT_TRUE(Run().targetUnusable);
    // The path follows the caller's text directly, so that text has to bring its own trailing
    // space.
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not change to directory " + (dir / "missing")});
}

// Three folders that exist already and a missing file: four failures.
TEST_F(ExtractionRunnerTest, SkipAllAsksNoMoreAndSumsUpAtTheEnd)
{
    for (const char* name : {"A", "B", "C"})
        std::filesystem::create_directory(dir.path() / "out" / name);
    selection.folders = {"A", "B", "C", "huge"};
    selection.files = {"missing.txt"};
    // A is answered with Skip and B with Skip all; C and missing.txt then fail without a question.
    answers = {FailureChoice::Skip, FailureChoice::SkipAll};

    const ExtractionResult result = Run();

    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(result.failureCount, 4u);
    EXPECT_EQ(result.filesWritten, static_cast<std::uint64_t>(kBigFiles));  // it went on
    ASSERT_EQ(summaries.size(), 1u);
    // The summary covers all four failures, including the two that were asked about, in plan
    // order. The reason follows a colon here, where the question puts it on a line of its own.
    EXPECT_EQ(summaries[0],
              "4 files and folders could not be extracted.\n"
              "Could not create directory A: File exists\n"
              "Could not create directory B: File exists\n"
              "Could not create directory C: File exists\n"
              "Could not find file missing.txt.\n");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, StopEndsTheRunAsCancelDoes)
{
    // The first folder of the plan fails, so the question comes before any file has been written.
    std::filesystem::create_directory(dir.path() / "out" / "A");
    selection.folders = {"A", "B", "C", "huge"};
    runner.workers = 1;
    answers = {FailureChoice::Stop};

    const ExtractionResult result = Run();

    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.filesWritten, 0u);  // one worker: nothing after the box
    // After Stop the user already knows the run was broken off, and neither a summary nor a
    // message follows.
    EXPECT_TRUE(summaries.empty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, AFailureOfTheWholeTargetIsOneMessageWithTheStop)
{
    selection.folders = {"A", "B", "C", "huge"};
    runner.workers = 1;  // a.txt is whole before b.txt fails; with two workers either may come first
    // The hook is asked before a call on the target: an error number makes that call fail, 0 lets
    // it go ahead. Only the creation of b.txt fails here.
    runner.calls.injectedError = [](TargetCalls::Call call, const std::string& name) {
        return call == TargetCalls::Call::CreateFile && name == "b.txt" ? EROFS : 0;
    };
    const ExtractionResult result = Run();
    // A read-only file system would fail every later file too, so the job ends itself. That sets
    // stopped, where the user's own Stop sets cancelled.
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(messages.messages(),
              std::vector<std::string>{"Could not create file b.txt\nRead-only file system\n\n"
                                       "Extraction stopped: 1 file was written whole; the rest was not extracted."});
    // The one file is a.txt, whose contents are the single byte "a".
    EXPECT_EQ(ExtractionSummaryText(result, "/out"), "Extraction stopped: 1 file (1 byte) written to /out");
}

TEST_F(ExtractionRunnerTest, FolderNamesThatRepeatEachOtherAreAskedAboutFirst)
{
    // Eighteen folders named X, each in its own parent, each with one file:
    // every X takes the files of all of them, 324 files from 18.
    std::vector<ArchiveNode> parents;
    for (int i = 0; i < 18; ++i)
        parents.push_back(
            FolderNode("P" + std::to_string(i), {FolderNode("X", {FileNode("f" + std::to_string(i), "x")})}));
    WriteFileBytes(dir / "repeats.dat", BuildArchiveBytes({FolderNode("ROOT", parents)}));
    // The new archive takes the place of the one from SetUp(); no job is running that could still
    // be reading the old one.
    archive = std::make_unique<CArchiveFile>(dir / "repeats.dat");
    selection.folders = {"ROOT"};
    std::vector<std::string> questions;
    bool answer = false;
    std::vector<std::string> named;
    // The handler reads answer at each call, so the same handler refuses the first run and allows
    // the second.
    ReplacedHandler repeats(ReplaceRepeatsQuestion,
                            [&](QWidget*, const std::string& text, const std::vector<std::string>& names) {
                                questions.push_back(text);
                                named = names;
                                return answer;
                            });

    const ExtractionResult refused = Run();
    EXPECT_TRUE(refused.repeats);
    EXPECT_TRUE(refused.Refused());
    // The refusal comes before any writing, which also leaves the target empty for the second run.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
    answer = true;
    const ExtractionResult allowed = Run();

    ASSERT_EQ(questions.size(), 2u);
    // The question gives a lower bound, 288, while the allowed run below writes the full 324.
    EXPECT_EQ(questions[0],
              "Extracting ROOT would write more than 288 files from an archive of 18 files. "
              "Its folder names repeat each other. Extract anyway?");
    EXPECT_EQ(named, std::vector<std::string>{"ROOT"});
    EXPECT_TRUE(allowed.Complete());
    EXPECT_EQ(allowed.filesWritten, 324u);
}

TEST(RepeatsBoxTest, HundredsOfNamesScrollInAListAndTheBoxFitsTheScreen)
{
    // The program's boxes, all four put back afterwards.
    ReplacedHandler repeats(ReplaceRepeatsQuestion, RepeatsQuestion());
    ReplacedHandler failure(ReplaceFailureQuestion, FailureQuestion());
    ReplacedHandler summary(ReplaceFailureSummary, FailureSummary());
    ReplacedHandler quit(ReplaceQuitQuestion, QuitQuestion());
    InstallExtractionQuestionBoxes();
    std::vector<std::string> names;
    std::string text = "Extracting ";
    for (int i = 0; i < 432; ++i) {
        names.push_back("FOLDER" + std::to_string(i));
        // The text repeats all 432 names, so a box that laid it out in full would grow far beyond
        // the screen.
        text += (i ? ", " : "") + names.back();
    }
    text += " would write 123,456 files (1.2 GB). Extract anyway?";
    int rows = 0;
    QRect box;
    QRect screen;
    // The question below does not return until its box is closed, so the checks are queued first
    // and run from the box's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        // If the list is not found, rows stays 0 and the count below fails.
        if (auto* list = shown->findChild<QListWidget*>(QStringLiteral("RepeatsNames")))
            rows = list->count();
        shown->close();
    });
    // Closing the box without choosing a button counts as a refusal.
    EXPECT_FALSE(AskToExtractRepeats(nullptr, text, names));
    EXPECT_EQ(rows, 432);
    EXPECT_LE(box.height(), screen.height());
}

}  // namespace
