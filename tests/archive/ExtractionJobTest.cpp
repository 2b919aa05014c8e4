// The extraction job on disk: the plan of an archive that once took minutes,
// the free-space check, existing files, cancelling, and the current
// directory, which no extraction touches.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "DiskTree.h"
#include "ExtractionJob.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

Strings Texts(const ExtractionResult& result)
{
    Strings texts;
    for (const ExtractionFailure& failure : result.failures)
        texts.push_back(failure.Text());
    return texts;
}

// The names in `folder`, hidden ones too.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

class ExtractionJobTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(target); }

    const CArchiveFile& Open(const ArchiveBuilder& builder)
    {
        builder.WriteTo(dir / "archive.dat");
        return OpenWritten();
    }
    const CArchiveFile& OpenWritten()
    {
        archive = std::make_unique<CArchiveFile>(dir / "archive.dat");
        EXPECT_TRUE(archive->IsOpen());
        return *archive;
    }

    static ExtractionSelection Folders(Strings folders)
    {
        ExtractionSelection selection;
        selection.folders = std::move(folders);
        selection.creationFailureText = "Could not create directory ";
        return selection;
    }

    TempDir dir;
    const std::string target = dir / "target";
    MessageRecorder messages;  // the job itself shows nothing
    std::unique_ptr<CArchiveFile> archive;
};

TEST_F(ExtractionJobTest, SiblingFoldersWhoseLongNamesShareAPrefix)
{
    // 16,000 folders of 32-byte names under "root", each with one file, and
    // one folder whose name is their common prefix: it takes every file.
    // Tested pair by pair, the folder test made this archive take half a
    // minute to plan.
    constexpr std::uint32_t kSiblings = 16000;
    const std::string prefix = "SIBLING-FOLDERS-SHARING-A-";  // 26 bytes
    auto name = [&](std::uint32_t i) {
        std::string digits = std::to_string(100000 + i);
        return prefix + digits;  // 32 bytes
    };
    ArchiveBuilder builder;
    const std::uint64_t rootListing = 88;
    const std::uint64_t listings = rootListing + (kSiblings + 2) * 44;
    const std::uint32_t data = static_cast<std::uint32_t>(listings + (kSiblings + 1) * 88);
    builder.Folder(0, "root", rootListing).End(44);
    for (std::uint32_t i = 0; i <= kSiblings; ++i) {
        const std::uint64_t listing = listings + i * 88;
        builder.Folder(rootListing + i * 44, i < kSiblings ? name(i) : prefix, static_cast<std::uint32_t>(listing));
        builder.File(listing, "F" + std::to_string(i), 1, data).End(listing + 44);
    }
    builder.End(rootListing + (kSiblings + 1) * 44).Bytes(data, "x");
    const CArchiveFile& opened = Open(builder);

    const ExtractionPlan plan = PlanExtraction(opened, Folders({"root"}));
    EXPECT_EQ(plan.files, 2 * kSiblings + 1);
    EXPECT_EQ(plan.bytes, 2 * kSiblings + 1);
    ASSERT_EQ(plan.steps.size(), 1 + 2 * (kSiblings + 1));
    EXPECT_EQ(plan.steps[1].name, name(0));
    ASSERT_EQ(plan.steps[2].kind, ExtractionStep::Kind::WriteFiles);
    EXPECT_EQ(*plan.steps[2].entries, std::vector<std::uint32_t>{0});
    EXPECT_EQ(plan.steps.back().entries->size(), kSiblings + 1);

    // Two of them on disk (the whole plan is a matter of the disk's speed).
    ExtractionJob job(opened, PlanExtraction(opened, Folders({name(12345), name(7)})), target);
    const ExtractionResult result = job.Run();
    EXPECT_TRUE(result.Complete());
    DiskTree expected;
    expected.directories = {name(12345), name(7)};
    expected.files = {{name(12345) + "/F12345", "x"}, {name(7) + "/F7", "x"}};
    EXPECT_EQ(ReadDiskTree(target), expected);
}

TEST(NotEnoughSpaceText, SizesRoundTheNeedUpAndTheFreeSpaceDown)
{
    const std::uint64_t kMB = 1024 * 1024;
    const struct {
        std::uint64_t needed, available;
        const char* text;
    } cases[] = {
        {1288490188, 300 * kMB, "Not enough disk space: the extraction needs 1.2 GB, 300 MB are free."},
        {1000, 999, "Not enough disk space: the extraction needs 1000 bytes, 999 bytes are free."},
        {300 * kMB + 1, 300 * kMB, "Not enough disk space: the extraction needs 301 MB, 300 MB are free."},
        {1024 * kMB - 1, 9 * kMB + 1023 * 1024, "Not enough disk space: the extraction needs 1.0 GB, 9.9 MB are free."},
        {10 * kMB - 1, 2048, "Not enough disk space: the extraction needs 10 MB, 2.0 KB are free."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotEnoughSpaceText(c.needed, c.available), c.text);
}

TEST_F(ExtractionJobTest, APlanLargerThanTheFreeSpaceWritesNothing)
{
    const CArchiveFile& opened = Open(ArchiveBuilder()
                                          .Folder(0, "R", 88)
                                          .End(44)
                                          .File(88, "A", 600, 300)
                                          .File(132, "B", 400, 300)
                                          .End(176)
                                          .Bytes(300, std::string(600, 'a')));
    TargetCalls calls = TargetCalls::System();
    std::int64_t free = 999;
    calls.freeBytes = [&free](const Directory&) { return free; };

    ExtractionJob tooBig(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
    const ExtractionResult refused = tooBig.Run();
    EXPECT_TRUE(refused.notEnoughSpace);
    EXPECT_EQ(refused.bytesNeeded, 1000u);
    EXPECT_EQ(refused.bytesFree, 999u);
    EXPECT_TRUE(fs::is_empty(target));

    free = 1000;
    ExtractionJob fits(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
    EXPECT_TRUE(fits.Run().Complete());
    EXPECT_EQ(ReadFileBytes(target + "/R/B"), std::string(400, 'a'));
}

TEST_F(ExtractionJobTest, ExistingFilesAreReplacedOnlyWhereTheyCouldBeWritten)
{
    const CArchiveFile& opened = Open(ArchiveBuilder()
                                          .Folder(0, "R", 88)
                                          .End(44)
                                          .File(88, "LOCKED", 3, 300)
                                          .File(132, "SHARED", 3, 300)
                                          .File(176, "DIR", 3, 300)
                                          .End(220)
                                          .Bytes(300, "new"));
    fs::create_directories(target + "/R/DIR");
    WriteFileBytes(target + "/R/LOCKED", "locked by its owner");
    WriteFileBytes(target + "/R/SHARED", "old");
#ifndef _WIN32  // Windows has no mode bits to keep
    ASSERT_EQ(::chmod((target + "/R/SHARED").c_str(), 0640), 0);
#endif
    // The tests run as root, whom no mode bit stops: the seam plays the
    // owner who made LOCKED read-only.
    TargetCalls calls = TargetCalls::System();
    calls.mayOverwrite = [system = calls.mayOverwrite](const Directory& directory, const std::string& name) {
        return name == "LOCKED" ? EACCES : system(directory, name);
    };
    ExtractionSelection selection;
    selection.files = {"LOCKED", "SHARED", "DIR"};
    ExtractionJob job(opened, PlanExtraction(opened, selection), target + "/R", calls);
    const ExtractionResult result = job.Run();
    EXPECT_EQ(Texts(result), (Strings{"Could not create file LOCKED", "Could not create file DIR"}));
    EXPECT_EQ(ReadFileBytes(target + "/R/LOCKED"), "locked by its owner");
    EXPECT_EQ(ReadFileBytes(target + "/R/SHARED"), "new");
#ifndef _WIN32
    struct stat shared {};
    ASSERT_EQ(::stat((target + "/R/SHARED").c_str(), &shared), 0);
    EXPECT_EQ(shared.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(Names(target + "/R"), (std::set<std::string>{"DIR", "LOCKED", "SHARED"}));  // no temporary
}

// R holds 64 files of 256 KiB, one named "..", BIG (32 MiB, sparse), then
// 64 more; all share one block of data, which holds its offset every 4 KiB.
constexpr std::uint32_t kSmall = 256u << 10;
constexpr std::uint32_t kBig = 32u << 20;

void WriteCancelArchive(const std::string& path)
{
    ArchiveBuilder builder;
    builder.Folder(0, "R", 88).End(44);
    const std::uint32_t data = 8192;
    std::uint64_t at = 88;
    for (int i = 0; i < 130; ++i, at += 44) {
        if (i == 64)
            builder.File(at, "..", 1, data);
        else if (i == 65)
            builder.File(at, "BIG", kBig, data);
        else
            builder.File(at, "S" + std::to_string(i), kSmall, data);
    }
    builder.End(at);
    for (std::uint32_t mark = 0; mark < kBig; mark += 4096)
        builder.Bytes(data + mark, std::to_string(mark));
    builder.WriteTo(path);
    fs::resize_file(path, data + kBig);
}

// Cancels at the first failure or once some bytes are written, and checks
// the current directory on each call.
class CancelEarly : public ExtractionObserver {
public:
    explicit CancelEarly(ExtractionJob& job) : m_job(job) {}
    void OnProgress(const ExtractionProgress& progress) override
    {
        EXPECT_EQ(fs::current_path(), m_startedIn);
        if (progress.bytesDone > 0 && !m_cancelledByFailure) {
            m_cancelledByProgress = true;
            m_job.Cancel();
        }
    }
    void OnFailure(const ExtractionFailure&) override
    {
        EXPECT_EQ(fs::current_path(), m_startedIn);
        if (!m_cancelledByProgress)
            m_cancelledByFailure = true;
        m_job.Cancel();
    }
    // Progress comes every 100 ms: on a slow machine (or under Wine) it can
    // come, and cancel, before the failure does.
    bool CancelledByFailure() const { return m_cancelledByFailure; }

private:
    bool m_cancelledByProgress = false;
    bool m_cancelledByFailure = false;
    ExtractionJob& m_job;
    const fs::path m_startedIn = fs::current_path();
};

TEST_F(ExtractionJobTest, CancelLeavesWholeFilesOnlyAndTheCurrentDirectoryAlone)
{
    WriteCancelArchive(dir / "archive.dat");
    const CArchiveFile& opened = OpenWritten();
    const fs::path startedIn = fs::current_path();
    for (const unsigned workers : {1u, 0u}) {
        SCOPED_TRACE(workers);
        fs::remove_all(target);
        fs::create_directory(target);
        ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target);
        job.SetWorkers(workers);
        CancelEarly observer(job);
        const ExtractionResult result = job.Run(&observer);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(fs::current_path(), startedIn);
        // What is there is whole; nothing else is (no temporary either).
        const DiskTree written = ReadDiskTree(target);
        EXPECT_EQ(written.files.size(), result.filesWritten);
        // In order, the failure of ".." is told before the next file starts.
        if (workers == 1 && observer.CancelledByFailure()) {
            EXPECT_EQ(written.files.size(), 64u);
        }
        const std::string block = ReadFileBytes(dir / "archive.dat").substr(8192);
        for (const auto& file : written.files) {
            const std::size_t size = file.first == "R/BIG" ? kBig : kSmall;
            EXPECT_TRUE(file.second == block.substr(0, size)) << file.first;
        }
    }

    // A job cancelled before it runs writes nothing.
    fs::remove_all(target);
    fs::create_directory(target);
    ExtractionJob early(opened, PlanExtraction(opened, Folders({"R"})), target);
    early.Cancel();
    EXPECT_TRUE(early.Run().cancelled);
    EXPECT_TRUE(fs::is_empty(target));
}

}  // namespace
