// The runner that saves a changed archive off the interface thread: Cancel
// in its progress dialog, and the runner going away mid-save, leave nothing
// under the new name.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveRewriter.h"
#include "ArchiveSaveRunner.h"
#include "ChangeSet.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "SaveProgressDialog.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FolderNames(const TempDir& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An archive of eight files of a MiB, one of them deleted: a save of many
// pieces, held by the test at its first report.
class ArchiveSaveRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<ArchiveNode> files;
        for (int i = 0; i < 8; ++i)
            files.push_back(FileNode("big" + std::to_string(i), std::string(1u << 20, static_cast<char>('a' + i))));
        WriteFileBytes(dir / "source.dat", BuildArchiveBytes({FolderNode("ROOT", files)}));
        archive = std::make_unique<CArchiveFile>(dir / "source.dat");
        changes = std::make_unique<ChangeSet>(*archive);
        ArchiveChange gone;
        gone.kind = ArchiveChange::Kind::Delete;
        gone.path = "\\ROOT\\big0";
        std::string error;
        ASSERT_TRUE(changes->Apply(gone, error)) << error;
        runner->progressDelay = std::chrono::milliseconds(0);
        runner->saveProgress = [this](std::uint64_t, std::uint64_t) {
            while (!go.load())
                std::this_thread::yield();
        };
    }
    void TearDown() override
    {
        go = true;
        runner.reset();
    }

    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CArchiveFile> archive;
    std::unique_ptr<ChangeSet> changes;
    std::atomic<bool> go{false};
    std::unique_ptr<ArchiveSaveRunner> runner = std::make_unique<ArchiveSaveRunner>(nullptr);
};

TEST_F(ArchiveSaveRunnerTest, CancelInTheDialogLeavesNothing)
{
    runner->progressShown = [this](SaveProgressDialog& dialog) {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.GetCancelButton()->click();
        EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
        EXPECT_EQ(dialog.GetPathLabel()->text(), "Cancelling...");
        go = true;
    };
    std::optional<SaveResult> result;
    ASSERT_TRUE(runner->Start(*changes, QString::fromStdString(dir / "new.dat"), false,
                              [&](const SaveResult& ended) { result = ended; }));
    EXPECT_TRUE(runner->IsRunning());
    EXPECT_FALSE(runner->Start(*changes, QString::fromStdString(dir / "other.dat"), false, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(runner->IsRunning());
    EXPECT_TRUE(result->cancelled);
    EXPECT_FALSE(result->saved);
    EXPECT_EQ(result->error, kSaveCancelled);
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"source.dat"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ArchiveSaveRunnerTest, SomethingThrownInTheSaveIsAFailureWithItsReasonAndLeavesNothing)
{
    runner->progressDelay = std::chrono::hours(1);
    runner->saveProgress = [](std::uint64_t, std::uint64_t) { throw std::runtime_error("out of memory"); };
    std::optional<SaveResult> result;
    ASSERT_TRUE(runner->Start(*changes, QString::fromStdString(dir / "new.dat"), false,
                              [&](const SaveResult& ended) { result = ended; }));
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->saved);
    EXPECT_FALSE(result->cancelled);
    // The window says "Could not save PATH: " before it: the reason alone.
    EXPECT_EQ(result->error, "out of memory");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"source.dat"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ArchiveSaveRunnerTest, GoingAwayWhileSavingStopsTheSaveAndWaitsForIt)
{
    runner->progressDelay = std::chrono::hours(1);
    bool told = false;
    ASSERT_TRUE(runner->Start(*changes, QString::fromStdString(dir / "new.dat"), false,
                              [&](const SaveResult&) { told = true; }));
    // Held at its first report; asked to stop, let go, and the runner goes.
    runner->Cancel();
    go = true;
    runner.reset();
    QApplication::processEvents();
    EXPECT_FALSE(told);
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"source.dat"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
