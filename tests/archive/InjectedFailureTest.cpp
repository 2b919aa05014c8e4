// Faults from outside while an extraction runs: a disk that fills up, an
// archive that shrinks under the open stream, a target folder that is
// removed or moved. Each failure gives its message, the extraction goes on,
// no partial file is left under a final name and no existing file changes.
// The tests run as root in CI, so faults are made with a file size limit
// (the disk is "full" at that size) or by changing the tree from inside the
// message handler, never with permission bits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "Directories.h"
#include "DiskTree.h"
#include "Extraction.h"
#include "FifoGuard.h"
#include "FullDisk.h"
#include "LoadMessages.h"
#include "Message.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Records messages and runs `onFirst` when the first one is shown, as a
// user or another program could act while the box is up.
class MessageHook {
public:
    explicit MessageHook(std::function<void()> onFirst)
        : m_previous(SetMessageBoxHandler([this, onFirst](const std::string& text, MessageIcon) {
              m_messages.push_back(text);
              if (m_messages.size() == 1)
                  onFirst();
          }))
    {
    }
    ~MessageHook() { SetMessageBoxHandler(std::move(m_previous)); }
    const Strings& messages() const { return m_messages; }

private:
    Strings m_messages;
    MessageBoxHandler m_previous;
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

// Stands in a fresh target folder beside the archive.
class InjectedFailure : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(target);
        ASSERT_TRUE(EnterDirectory(target));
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
    MessageRecorder recorder;
    std::unique_ptr<CArchiveFile> archive;
};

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

TEST_F(InjectedFailure, FullDiskDuringAFolderTreeGoesOnAndKeepsWhatIsWhole)
{
    SKIP_ON_WINDOWS("Windows has no file size limit (RLIMIT_FSIZE) to play a full disk");
    Open(TreeWithLargeFiles());
    {
        FullDiskAt full(50);
        ExtractFolderTree(*archive, "R", "Could not create directory ");
    }
    // BIG is absent; the first DUP, already whole on disk, is not replaced
    // by the part of the second that fitted; D and SUB come after the failure.
    EXPECT_EQ(recorder.messages(), (Strings{"Could not write file BIG", "Could not write file DUP"}));
    DiskTree expected;
    expected.directories = {"R", "R/SUB"};
    expected.files = {{"R/A", "abc"}, {"R/DUP", "first"}, {"R/D", "de"}, {"R/SUB/C", "cc"}};
    EXPECT_EQ(ReadDiskTree(target), expected);  // no temporary left either
    EXPECT_EQ(fs::current_path(), fs::path(target));
    ExpectNothingOutsideTarget();
}

TEST_F(InjectedFailure, FullDiskDuringAChunkedCopyRemovesThePartAndKeepsTheOldFile)
{
    SKIP_ON_WINDOWS("Windows has no file size limit (RLIMIT_FSIZE) to play a full disk");
    WriteHugeArchive(archivePath);
    OpenWritten();
    {
        FullDiskAt full(1u << 20);  // fills within the first chunk
        archive->ExtractFileByName("HUGE");
        EXPECT_FALSE(fs::exists("HUGE"));
        WriteFileBytes("HUGE", "precious");
        archive->ExtractFileByName("HUGE");
    }
    EXPECT_EQ(recorder.messages(), (Strings{"Could not write file HUGE", "Could not write file HUGE"}));
    DiskTree expected;
    expected.files = {{"HUGE", "precious"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

// The archive is cut short after it was opened (a copy still in progress, a
// download replaced): the entry's bytes end inside its data. The data lie
// far behind the directory, out of reach of what the stream read ahead
// while the archive loaded.
TEST_F(InjectedFailure, ArchiveShrinkingUnderTheOpenStreamLeavesNoPartialFile)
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
        archive->ExtractFileByName(name);
    EXPECT_FALSE(fs::exists("BIG"));
    WriteFileBytes("BIG", "precious");
    archive->ExtractFileByName("BIG");
    EXPECT_EQ(recorder.messages(), (Strings{"Could not read file BIG", "Could not read file BIG"}));
    DiskTree expected;
    expected.files = {{"A", "abc"}, {"BIG", "precious"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

TEST_F(InjectedFailure, ArchiveShrinkingDuringAChunkedCopyLeavesNoPartialFile)
{
    WriteHugeArchive(archivePath);
    OpenWritten();
    fs::resize_file(archivePath, kHugeOffset + (10u << 20));  // ends in the second chunk
    archive->ExtractFileByName("HUGE");
    EXPECT_FALSE(fs::exists("HUGE"));
    WriteFileBytes("HUGE", "precious");
    archive->ExtractFileByName("HUGE");
    EXPECT_EQ(recorder.messages(), (Strings{"Could not read file HUGE", "Could not read file HUGE"}));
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

TEST_F(InjectedFailure, FolderRemovedWhileExtractingIntoItFailsEachStepAndComesBack)
{
    Open(TreeWithAFirstFailure());
    MessageHook hook([this] { fs::remove_all(target + "/R"); });
    ExtractFolderTree(*archive, "R", "Could not create directory ");
    EXPECT_EQ(hook.messages(),
              (Strings{"Could not read file CUT", "Could not create file X", "Could not create directory SUB"}));
    EXPECT_EQ(fs::current_path(), fs::path(target));
    EXPECT_TRUE(fs::is_empty(target));
    ExpectNothingOutsideTarget();
}

TEST_F(InjectedFailure, FolderMovedWhileExtractingIntoItIsFilledWhereItNowIs)
{
    SKIP_ON_WINDOWS("On Windows a folder is worked in by its path: moved away, it is not followed");
    Open(TreeWithAFirstFailure());
    MessageHook hook([this] { fs::rename(target + "/R", target + "/MOVED"); });
    ExtractFolderTree(*archive, "R", "Could not create directory ");
    // The way back from SUB by its path no longer exists; up one level it does.
    EXPECT_EQ(hook.messages(), Strings{"Could not read file CUT"});
    EXPECT_EQ(fs::current_path(), fs::path(target));
    DiskTree expected;
    expected.directories = {"MOVED", "MOVED/SUB"};
    expected.files = {{"MOVED/X", "x"}, {"MOVED/SUB/Y", "y"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
    ExpectNothingOutsideTarget();
}

TEST_F(InjectedFailure, StartFolderRemovedWritesNothingAnywhere)
{
    SKIP_ON_WINDOWS("Windows cannot remove a folder that a process stands in");
    Open(TreeWithAFirstFailure());
    struct stat start {};
    ASSERT_EQ(::stat(".", &start), 0);
    MessageHook hook([this] { fs::remove_all(target); });
    ExtractFolderTree(*archive, "R", "Could not create directory ");
    EXPECT_EQ(hook.messages(),
              (Strings{"Could not read file CUT", "Could not create file X", "Could not create directory SUB"}));
    // Back in the folder it started in, removed as it is: up one level from
    // R, since the path leads nowhere now.
    struct stat now {};
    ASSERT_EQ(::stat(".", &now), 0);
    EXPECT_EQ(now.st_ino, start.st_ino);
    EXPECT_EQ(now.st_dev, start.st_dev);
    EXPECT_FALSE(fs::exists(target));
    ExpectNothingOutsideTarget();
}

// Paths that are no regular file: the document refuses them with its
// message and keeps the archive it has; the archive alone gives its open
// message. Neither opens the pipe, which would wait for a writer for ever.
TEST(UnreadableArchive, DocumentAndArchiveRefuseWithoutHanging)
{
    TempDir dir;
    ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).WriteTo(dir / "good.dat");
    fs::create_directory(dir / "folder");
    FifoGuard fifo(dir / "pipe");
    std::vector<std::string> paths = {dir / "missing.dat", dir / "folder"};
#ifdef _WIN32
    paths.push_back("NUL");  // a device; Windows has no named pipes, and links need a privilege
#else
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "loop", dir / "loop");
    ASSERT_TRUE(fifo.Ready());
    paths.insert(paths.end(), {fifo.path(), dir / "dangling", dir / "loop", "/dev/zero"});
#endif
    CVaultpryDoc doc;
    {
        MessageRecorder quiet;
        ASSERT_TRUE(doc.OnOpenDocument(dir / "good.dat"));
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        MessageRecorder recorder;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_TRUE(doc.m_pArchive && doc.m_pArchive->IsOpen());
        EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "R");
        CArchiveFile archive(path);
        EXPECT_FALSE(archive.IsOpen());
        EXPECT_TRUE(recorder.messages().empty());
        EXPECT_EQ(doc.GetOpenMessages(), std::vector<DocumentMessage>{{"Could not open file " + path}});
        EXPECT_EQ(LoadMessages(archive.GetLoadReport()), std::vector<DocumentMessage>{{"Error opening file."}});
    }
    EXPECT_FALSE(fifo.Opened());
}

}  // namespace
