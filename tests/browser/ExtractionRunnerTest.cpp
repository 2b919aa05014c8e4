// The browser's runner of extraction jobs: the job off the user-interface
// thread, the progress dialog only for a job that is still running, Cancel,
// messages one at a time in plan order, the status line's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ExtractionProgressDialog.h"
#include "ExtractionRunner.h"
#include "PaneTestSupport.h"
#include "TestSupport.h"

namespace {

TEST(ExtractionTextTest, NumbersAndSizesReadAsUsersExpect)
{
    const std::pair<std::uint64_t, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1234, "1,234"}, {100000, "100,000"}, {1234567, "1,234,567"}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(GroupedNumber(number), QString::fromLatin1(text)) << number;

    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0 bytes"},           {1023, "1,023 bytes"},         {1024, "1.0 KB"},
        {1536, "1.5 KB"},         {56ull << 20, "56 MB"},        {(12ull << 30) / 10, "1.2 GB"},
        {300ull << 20, "300 MB"}, {(1ull << 20) - 1, "1,024 KB"}, {5ull << 40, "5.0 TB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(ByteSizeText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(ExtractionTextTest, TheStatusLineSaysWhatWasWrittenWhere)
{
    ExtractionResult result;
    result.filesWritten = 1234;
    result.bytesWritten = 56ull << 20;
    EXPECT_EQ(ExtractionSummaryText(result, "/home/me/out"), "Extracted 1,234 files (56 MB) to /home/me/out");
    result.filesWritten = 1;
    result.bytesWritten = 10;
    EXPECT_EQ(ExtractionSummaryText(result, "/out"), "Extracted 1 file (10 bytes) to /out");
    result.cancelled = true;
    EXPECT_EQ(ExtractionSummaryText(result, "/out"), "Extraction cancelled: 1 file (10 bytes) written to /out");
}

// An archive with folders A, B, C (one file each) and huge with six large
// files, opened; a target folder; messages recorded.
class ExtractionRunnerTest : public testing::Test {
protected:
    static constexpr int kBigFiles = 6;
    static constexpr size_t kBigSize = 1u << 20;

    void SetUp() override
    {
        std::vector<ArchiveNode> big;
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
        selection.creationFailureText = "Could not create directory ";
    }

    ExtractionResult Run() { return runner.Run(&window, *archive, selection, target, "Could not change to directory "); }

    TempDir dir;
    MessageRecorder messages;
    QWidget window;
    std::unique_ptr<CArchiveFile> archive;
    ExtractionRunner runner;
    ExtractionSelection selection;
    QString target;
};

TEST_F(ExtractionRunnerTest, FailuresComeOneAtATimeInPlanOrderWhileTheCurrentDirectoryStays)
{
    std::filesystem::create_directories(dir.path() / "elsewhere");
    std::filesystem::current_path(dir.path() / "elsewhere");  // TempDir restores it
    const auto before = std::filesystem::current_path();
    std::filesystem::create_directory(dir.path() / "out" / "A");
    std::filesystem::create_directory(dir.path() / "out" / "C");
    selection.folders = {"A", "B", "C", "huge"};
    selection.files = {"missing.txt", "b.txt"};

    std::atomic<int> showing{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::filesystem::path> seenOnTheJobsThread;
    runner.jobProgress = [&](const ExtractionProgress&) { seenOnTheJobsThread.push_back(std::filesystem::current_path()); };
    // The recorder runs inside the message hook; a second hook call while
    // one is still "up" would be a message shown beside another.
    MessageBoxHandler recorder = SetMessageBoxHandler(nullptr);
    SetMessageBoxHandler([&](const std::string& text, MessageIcon icon) {
        if (showing.fetch_add(1) != 0)
            overlapped = true;
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        EXPECT_EQ(std::filesystem::current_path(), before);
        QApplication::processEvents();  // the job goes on meanwhile
        recorder(text, icon);
        showing.fetch_sub(1);
    });

    const ExtractionResult result = Run();
    SetMessageBoxHandler(recorder);

    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Could not create directory A",
                                                             "Could not create directory C",
                                                             "Could not find file missing.txt."}));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(result.failures.size(), 3u);
    EXPECT_EQ(result.filesWritten, 2u + kBigFiles);
    EXPECT_EQ(std::filesystem::current_path(), before);
    ASSERT_FALSE(seenOnTheJobsThread.empty());
    for (const auto& seen : seenOnTheJobsThread)
        EXPECT_EQ(seen, before);
    const auto written = ReadFolder(dir / "out");
    EXPECT_EQ(written.at("B/b.txt"), "b");
    EXPECT_EQ(written.at("b.txt"), "b");
    EXPECT_EQ(written.at("huge/big5.bin"), std::string(kBigSize, 'f'));
    EXPECT_EQ(written.count("A/a.txt"), 0u);
}

TEST_F(ExtractionRunnerTest, TheProgressDialogAppearsForAJobStillRunningAndGoesWithIt)
{
    selection.folders = {"huge"};
    runner.progressDelay = std::chrono::milliseconds(0);
    // The job waits at its first report until the dialog is up: it is a
    // long job, whatever the machine's speed.
    std::atomic<bool> dialogUp{false};
    runner.jobProgress = [&](const ExtractionProgress&) {
        while (!dialogUp.load())
            std::this_thread::yield();
    };
    int shown = 0;
    runner.progressShown = [&](CExtractionProgressDialog& dialog) {
        ++shown;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(dialog.GetCancelButton()->text(), "Cancel");
        dialogUp = true;
    };

    const ExtractionResult result = Run();

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, AJobThatEndsBeforeTheDelayShowsNoDialog)
{
    selection.folders = {"A", "B"};
    runner.progressDelay = std::chrono::hours(1);
    runner.progressShown = [](CExtractionProgressDialog&) { ADD_FAILURE() << "a dialog for a short job"; };
    EXPECT_TRUE(Run().Complete());
    EXPECT_EQ(ReadFolder(dir / "out").size(), 4u);
}

TEST_F(ExtractionRunnerTest, CancelInTheDialogStopsTheJobAndLeavesWholeFilesOnly)
{
    selection.folders = {"huge"};
    runner.workers = 1;
    runner.progressDelay = std::chrono::milliseconds(0);
    std::atomic<bool> cancelled{false};
    runner.jobProgress = [&](const ExtractionProgress&) {
        while (!cancelled.load())
            std::this_thread::yield();
    };
    runner.progressShown = [&](CExtractionProgressDialog& dialog) {
        dialog.GetCancelButton()->click();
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
        if (name == "huge/")
            continue;
        ASSERT_EQ(name.rfind("huge/big", 0), 0u) << name;
        EXPECT_EQ(bytes, std::string(kBigSize, name[8] - '0' + 'a')) << name;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExtractionRunnerTest, APlanLargerThanTheFreeSpaceIsOneMessageAndWritesNothing)
{
    selection.folders = {"huge"};
    runner.calls.freeBytes = [](const Directory&) -> std::int64_t { return 1000; };
    const ExtractionResult result = Run();
    ASSERT_TRUE(result.notEnoughSpace);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{NotEnoughSpaceText(kBigFiles * kBigSize, 1000)});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

TEST_F(ExtractionRunnerTest, ATargetThatCannotBeOpenedIsReportedWithTheCallersText)
{
    selection.folders = {"A"};
    target = QString::fromStdString(dir / "missing");
    EXPECT_TRUE(Run().targetUnusable);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not change to directory " + (dir / "missing")});
}

}  // namespace
