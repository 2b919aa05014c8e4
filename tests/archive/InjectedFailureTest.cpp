// Faults from outside while an extraction job runs: a disk that fills up, an
// archive that shrinks under the open stream, a target folder that is
// removed or moved. Each failure gives its message, the extraction goes on,
// no partial file is left under a final name and no existing file changes.
// The tests run as root in CI, so faults are made with a file size limit
// (the disk is "full" at that size) or by changing the tree when the first
// failure is told, never with permission bits.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "DiskTree.h"
#include "ExtractionJob.h"
#include "FullDisk.h"
#include "LoadMessages.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Runs `onFirst` when the first failure is told, as a user or another
// program could act while its message is up. With one worker the job tells
// a failure before it starts the next step, so the act falls between two
// known steps.
class ActAtFirstFailure : public ExtractionObserver {
public:
    explicit ActAtFirstFailure(std::function<void()> onFirst) : m_onFirst(std::move(onFirst)) {}
    void OnFailure(const ExtractionFailure&) override
    {
        if (m_onFirst)
            std::exchange(m_onFirst, nullptr)();
    }

private:
    std::function<void()> m_onFirst;
};

// A sparse archive holding one entry, HUGE, larger than the engine copies in
// one piece, so it goes through the disk in chunks. Marks at both ends.
constexpr std::uint32_t kHugeSize = (70u << 20) + 5;
constexpr std::uint32_t kHugeOffset = 4096;

void WriteHugeArchive(const std::string& path)
{
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "HUGE", kHugeSize, kHugeOffset).End(132).WriteTo(path);
    fs::resize_file(path, std::uint64_t(kHugeOffset) + kHugeSize);
}

// A fresh target folder beside the archive; jobs run into it with
// `workers` workers, and the texts of their failures gather in `texts`.
class InjectedFailure : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(target); }

    void ExtractTree(const std::string& name, ExtractionObserver* observer = nullptr)
    {
        ExtractionSelection selection;
        selection.folders = {name};
        Run(selection, observer);
    }
    void ExtractFile(const std::string& name)
    {
        ExtractionSelection selection;
        selection.files = {name};
        Run(selection, nullptr);
    }
    void Run(const ExtractionSelection& selection, ExtractionObserver* observer)
    {
        ExtractionJob job(*archive, PlanExtraction(*archive, selection), target);
        job.SetWorkers(workers);
        const ExtractionResult result = job.Run(observer);
        EXPECT_FALSE(result.targetUnusable);
        stopped = result.stopped;
        for (const ExtractionFailure& failure : result.failures)
            texts.push_back(FailureText(failure, DirectoryWording::Create));
    }

    CArchiveFile& Open(const ArchiveBuilder& builder)
    {
        builder.WriteTo(archivePath);
        return OpenWritten();
    }
    CArchiveFile& OpenWritten()
    {
        archive = std::make_unique<CArchiveFile>(archivePath);
        EXPECT_TRUE(archive->IsOpen());
        return *archive;
    }

    // Only the archive and the target (when it still exists) lie in the
    // test's folder: nothing was written beside the target.
    void ExpectNothingOutsideTarget() const
    {
        for (const auto& item : fs::directory_iterator(dir.path())) {
            const std::string name = item.path().filename().string();
            EXPECT_TRUE(name == "archive.dat" || name == "target") << name;
        }
    }

    TempDir dir;
    const std::string target = dir / "target";
    const std::string archivePath = dir / "archive.dat";
    const fs::path startedIn = fs::current_path();
    unsigned workers = 1;
    Strings texts;
    bool stopped = false;  // the last job's
    std::unique_ptr<CArchiveFile> archive;
};

// The faults that do not depend on when a failure is told, with one worker
// and with two.
class InjectedFailureWorkers : public InjectedFailure, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        workers = GetParam();
        InjectedFailure::SetUp();
    }
};

// Named by the number of workers: Workers/InjectedFailureWorkers.Name/2.
INSTANTIATE_TEST_SUITE_P(Workers, InjectedFailureWorkers, testing::Values(1u, 2u), testing::PrintToStringParamName());

// R holds A, DUP, BIG, DUP again (too big), SUB with C, then D. The disk
// takes files up to 50 bytes.
ArchiveBuilder TreeWithLargeFiles()
{
    const std::string big(100, 'b');
    return ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "A", 3, 600)
        .File(132, "DUP", 5, 603)
        .File(176, "BIG", 100, 608)
        .File(220, "DUP", 100, 708)
        .Folder(264, "SUB", 396)
        .File(308, "D", 2, 808)
        .End(352)
        .File(396, "C", 2, 810)
        .End(440)
        .Bytes(600, "abc")
        .Bytes(603, "first")
        .Bytes(608, big)
        .Bytes(708, big)
        .Bytes(808, "de")
        .Bytes(810, "cc");
}

TEST_P(InjectedFailureWorkers, FullDiskDuringAFolderTreeGoesOnAndKeepsWhatIsWhole)
{
    SKIP_ON_WINDOWS("Windows has no file size limit (RLIMIT_FSIZE) to play a full disk");
    Open(TreeWithLargeFiles());
    {
        FullDiskAt full(50);
        ExtractTree("R");
    }
    // BIG is absent; the first DUP, already whole on disk, is not replaced
    // by the part of the second that fitted; D and SUB come after the failure.
    EXPECT_EQ(texts, (Strings{"Could not write file BIG", "Could not write file DUP"}));
    DiskTree expected;
    expected.directories = {"R", "R/SUB"};
    expected.files = {{"R/A", "abc"}, {"R/DUP", "first"}, {"R/D", "de"}, {"R/SUB/C", "cc"}};
    EXPECT_EQ(ReadDiskTree(target), expected);  // no temporary left either
    EXPECT_EQ(fs::current_path(), startedIn);
    ExpectNothingOutsideTarget();
}

TEST_P(InjectedFailureWorkers, FullDiskDuringAChunkedCopyRemovesThePartAndKeepsTheOldFile)
{
    SKIP_ON_WINDOWS("Windows has no file size limit (RLIMIT_FSIZE) to play a full disk");
    WriteHugeArchive(archivePath);
    OpenWritten();
    {
        FullDiskAt full(1u << 20);  // fills within the first chunk
        ExtractFile("HUGE");
        EXPECT_FALSE(fs::exists(target + "/HUGE"));
        WriteFileBytes(target + "/HUGE", "precious");
        ExtractFile("HUGE");
    }
    EXPECT_EQ(texts, (Strings{"Could not write file HUGE", "Could not write file HUGE"}));
    DiskTree expected;
    expected.files = {{"HUGE", "precious"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

// The archive is cut short after it was opened (a copy still in progress, a
// download replaced): the entry's bytes end inside its data. The data lie
// far behind the directory, out of reach of what the stream read ahead
// while the archive loaded.
TEST_P(InjectedFailureWorkers, ArchiveShrinkingUnderTheOpenStreamLeavesNoPartialFile)
{
    constexpr std::uint32_t data = 300000;
    Open(ArchiveBuilder()
             .Folder(0, "R", 88)
             .End(44)
             .File(88, "A", 3, data)
             .File(132, "BIG", 100, data + 3)
             .End(176)
             .Bytes(data, "abc" + std::string(100, 'b')));
    fs::resize_file(archivePath, data + 50);  // inside BIG's data
    for (const char* name : {"A", "BIG"})
        ExtractFile(name);
    EXPECT_FALSE(fs::exists(target + "/BIG"));
    WriteFileBytes(target + "/BIG", "precious");
    ExtractFile("BIG");
    EXPECT_EQ(texts, (Strings{"Could not read file BIG", "Could not read file BIG"}));
    DiskTree expected;
    expected.files = {{"A", "abc"}, {"BIG", "precious"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

TEST_P(InjectedFailureWorkers, ArchiveShrinkingDuringAChunkedCopyLeavesNoPartialFile)
{
    WriteHugeArchive(archivePath);
    OpenWritten();
    fs::resize_file(archivePath, kHugeOffset + (10u << 20));  // ends in the second chunk
    ExtractFile("HUGE");
    EXPECT_FALSE(fs::exists(target + "/HUGE"));
    WriteFileBytes(target + "/HUGE", "precious");
    ExtractFile("HUGE");
    EXPECT_EQ(texts, (Strings{"Could not read file HUGE", "Could not read file HUGE"}));
    DiskTree expected;
    expected.files = {{"HUGE", "precious"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

// R holds CUT (its bytes lie beyond the archive's end: the first message),
// X, and SUB with Y.
ArchiveBuilder TreeWithAFirstFailure()
{
    return ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "CUT", 10, 9000)
        .File(132, "X", 1, 400)
        .Folder(176, "SUB", 264)
        .End(220)
        .File(264, "Y", 1, 401)
        .End(308)
        .Bytes(400, "xy");
}

TEST_F(InjectedFailure, TopFolderRemovedWhileExtractingIntoItStopsTheRunWithOneMessage)
{
    Open(TreeWithAFirstFailure());
    ActAtFirstFailure hook([this] {
        std::error_code refused;  // Windows: the job holds the folder
        fs::remove_all(target + "/R", refused);
    });
    ExtractTree("R", &hook);
    EXPECT_EQ(fs::current_path(), startedIn);
    ExpectNothingOutsideTarget();
#ifdef _WIN32
    // The job holds the folder it works in, which is then not removed (or
    // swapped for a junction) under it: the rest is written there.
    EXPECT_EQ(texts, Strings{"Could not read file CUT"});
#else
    EXPECT_TRUE(stopped);
    EXPECT_EQ(texts, (Strings{"Could not read file CUT", "Could not change to directory R"}));
    EXPECT_TRUE(fs::is_empty(target));
#endif
}

TEST_F(InjectedFailure, FolderMovedWhileExtractingIntoItIsFilledWhereItNowIs)
{
    SKIP_ON_WINDOWS("On Windows a folder is worked in by its path: moved away, it is not followed");
    Open(TreeWithAFirstFailure());
    ActAtFirstFailure hook([this] { fs::rename(target + "/R", target + "/MOVED"); });
    ExtractTree("R", &hook);
    // The job holds the folder it made, not its path: the rest goes where R is now.
    EXPECT_EQ(texts, Strings{"Could not read file CUT"});
    EXPECT_EQ(fs::current_path(), startedIn);
    DiskTree expected;
    expected.directories = {"MOVED", "MOVED/SUB"};
    expected.files = {{"MOVED/X", "x"}, {"MOVED/SUB/Y", "y"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
    ExpectNothingOutsideTarget();
}

TEST_F(InjectedFailure, StartFolderRemovedWritesNothingAnywhere)
{
    SKIP_ON_WINDOWS("On Windows a folder is worked in by its path: the removed-folder case above");
    Open(TreeWithAFirstFailure());
    ActAtFirstFailure hook([this] { fs::remove_all(target); });
    ExtractTree("R", &hook);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(texts, (Strings{"Could not read file CUT", "Could not change to directory R"}));
    EXPECT_EQ(fs::current_path(), startedIn);
    EXPECT_FALSE(fs::exists(target));
    ExpectNothingOutsideTarget();
}

// Paths that are no regular file: the document refuses them with its
// message and keeps the archive it has; the archive alone gives its open
// message and the system's reason. A pipe that no one writes to would hold a
// waiting open for ever, so a hang here is the failure.
TEST(UnreadableArchive, DocumentAndArchiveRefuseWithoutHanging)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).WriteTo(dir / "good.dat");
    fs::create_directory(dir / "folder");
    std::vector<std::string> paths = {dir / "missing.dat", dir / "folder"};
#ifdef _WIN32
    paths.push_back("NUL");  // a device; Windows has no named pipes, and links need a privilege
#else
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "loop", dir / "loop");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    paths.insert(paths.end(), {dir / "pipe", dir / "dangling", dir / "loop", "/dev/zero"});
#endif
    CVaultpryDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "good.dat"));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_TRUE(doc.m_pArchive && doc.m_pArchive->IsOpen());
        EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "R");
        CArchiveFile archive(path);
        EXPECT_FALSE(archive.IsOpen());
        EXPECT_EQ(doc.GetOpenMessages(), std::vector<DocumentMessage>{{"Could not open file " + path}});
        EXPECT_EQ(LoadMessages(archive.GetLoadReport()), std::vector<DocumentMessage>{{"Error opening file."}});
        EXPECT_FALSE(archive.GetLoadReport().openError.empty());
    }
}

#ifndef _WIN32
// A name that was a regular file when the user chose it and is a pipe, or
// another file, when it is opened: the one open checks what it got, and
// everything reads what it checked.
TEST(UnreadableArchive, APipeSwappedInAtOpenIsRefusedWithItsReason)
{
    TempDir dir;
    const std::string path = dir / "swap.dat";
    ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).WriteTo(path);
    CVaultpryDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_TRUE(doc.ArchiveChangedOnDisk());  // another file now: Vaultpry offers to reload
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "R");
    const ArchiveSource::Opened opened = ArchiveSource::Open(path);
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.error, "Not a regular file");
}
#endif

}  // namespace
