// The extraction job on disk: the plan of an archive that once took minutes,
// the free-space check, existing files, cancelling, and the current
// directory, which no extraction touches.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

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
        texts.push_back(FailureText(failure, DirectoryWording::Create));
    return texts;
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
        return selection;
    }

    TempDir dir;
    const std::string target = dir / "target";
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
        {1000, 999, "Not enough disk space: the extraction needs 1,000 bytes, 999 bytes are free."},
        {300 * kMB + 1, 300 * kMB, "Not enough disk space: the extraction needs 301 MB, 300 MB are free."},
        {1024 * kMB - 1, 9 * kMB + 1023 * 1024, "Not enough disk space: the extraction needs 1.0 GB, 9.9 MB are free."},
        {10 * kMB - 1, 2048, "Not enough disk space: the extraction needs 10 MB, 2.0 KB are free."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotEnoughSpaceText(c.needed, c.available), c.text);
}

// R holds A (600 bytes), B (400) and E (empty); SUB with C (1 byte). With
// blocks of 512 bytes: A takes 2, B 1, E none, C 1, and R and SUB one each.
ArchiveBuilder SmallTree()
{
    return ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "A", 600, 400)
        .File(132, "B", 400, 400)
        .File(176, "E", 0, 400)
        .Folder(220, "SUB", 308)
        .End(264)
        .File(308, "C", 1, 400)
        .End(352)
        .Bytes(400, std::string(600, 'a'));
}

TEST_F(ExtractionJobTest, FilesTakeWholeBlocksAndInodesBeforeAnythingIsWritten)
{
    const CArchiveFile& opened = Open(SmallTree());
    // Blocks: 2 + 1 + 0 + 1 files, 2 directories = 6; inodes: 4 files + 2 directories.
    const struct {
        const char* name;
        FileSystemRoom room;
        bool fits;
        const char* refusal;
    } cases[] = {
        {"blocks enough", {512, 6, true, 6}, true, ""},
        {"one block short",
         {512, 5, true, 6},
         false,
         "Not enough disk space: the extraction needs 3.0 KB, 2.5 KB are free."},
        {"bytes would fit, blocks do not",
         {4096, 4, true, 100},
         false,
         "Not enough disk space: the extraction needs 20 KB, 16 KB are free."},
        {"one inode short",
         {512, 100, true, 5},
         false,
         "Not enough disk space: the extraction makes 6 files and folders, the disk has room for 5 more."},
        {"inodes not counted", {512, 6, false, 0}, true, ""},
        {"nothing known", {0, 0, false, 0}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::create_directory(target);
        TargetCalls calls = TargetCalls::System();
        calls.room = [&c](const Directory&) { return c.room; };
        ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
        const ExtractionResult result = job.Run();
        EXPECT_EQ(result.Complete(), c.fits);
        if (c.fits)
            continue;
        const std::string text = result.notEnoughSpace ? NotEnoughSpaceText(result.bytesNeeded, result.bytesFree)
                                                       : NotEnoughInodesText(result.inodesNeeded, result.inodesFree);
        EXPECT_EQ(text, c.refusal);
        EXPECT_TRUE(fs::is_empty(target));
    }
}

TEST_F(ExtractionJobTest, AFileLyingPastTheArchivesEndIsDamageAndTakesNoSpace)
{
    // 4 GB claimed by a file of a 220-byte archive: a failure of its own,
    // not 4 GB the disk must have free.
    const CArchiveFile& opened = Open(ArchiveBuilder()
                                          .Folder(0, "R", 88)
                                          .End(44)
                                          .File(88, "HUGE", 0xFFFFFFF0u, 200)
                                          .File(132, "A", 1, 200)
                                          .End(176)
                                          .Bytes(200, "a"));
    TargetCalls calls = TargetCalls::System();
    calls.room = [](const Directory&) { return FileSystemRoom{4096, 100, true, 100}; };
    ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
    const ExtractionResult result = job.Run();
    EXPECT_FALSE(result.notEnoughSpace);
    EXPECT_EQ(Texts(result), Strings{"Could not read file HUGE"});
    EXPECT_TRUE(fs::exists(target + "/R/A"));
}

// Each failure of the target as a whole, at each kind of call, is told once
// and ends the run; other failures are told and the run goes on.
TEST_F(ExtractionJobTest, AFailureOfTheWholeTargetEndsTheRun)
{
    const CArchiveFile& opened = Open(SmallTree());
    const int wholeTarget[] = {ENOSPC, EROFS, EIO,
#ifdef EDQUOT
                               EDQUOT
#endif
    };
    using Call = TargetCalls::Call;
    const struct {
        Call call;
        const char* name;
        const char* text;
        std::uint64_t written;  // files whole before it
    } where[] = {
        {Call::MakeDirectory, "R", "Could not create directory R", 0},
        {Call::CreateFile, "B", "Could not create file B", 1},
        {Call::WriteFile, "B", "Could not write file B", 1},
        {Call::CommitFile, "E", "Could not write file E", 2},
        {Call::MakeDirectory, "SUB", "Could not create directory SUB", 3},
    };
    for (const int error : wholeTarget) {
        for (const auto& at : where) {
            for (const unsigned workers : {1u, 2u}) {
                SCOPED_TRACE(std::to_string(error) + " " + at.text + " workers " + std::to_string(workers));
                fs::remove_all(target);
                fs::create_directory(target);
                TargetCalls calls = TargetCalls::System();
                std::atomic<int> callsAfter{0};
                std::atomic<bool> failed{false};
                calls.injectedError = [&](Call call, const std::string& name) {
                    if (failed)
                        ++callsAfter;
                    if (call != at.call || name != at.name)
                        return 0;
                    failed = true;
                    return error;
                };
                ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
                job.SetWorkers(workers);
                const ExtractionResult result = job.Run();
                EXPECT_TRUE(result.stopped);
                EXPECT_FALSE(result.cancelled);
                EXPECT_EQ(result.failureCount, 1u);
                EXPECT_EQ(Texts(result), Strings{at.text});
                EXPECT_EQ(FailureText(result.stoppedBy, DirectoryWording::Create), at.text);
                EXPECT_EQ(FailureReason(result.stoppedBy), std::generic_category().message(error));
                if (workers == 1) {
                    EXPECT_EQ(callsAfter.load(), 0);
                    EXPECT_EQ(result.filesWritten, at.written);
                }
                EXPECT_EQ(ReadDiskTree(target).files.size(), result.filesWritten);
            }
        }
    }

    // A failure of one file (a folder that forbids writing) goes on.
    TargetCalls calls = TargetCalls::System();
    calls.injectedError = [](Call call, const std::string& name) {
        return call == Call::CreateFile && name != "C" ? EACCES : 0;
    };
    fs::remove_all(target);
    fs::create_directory(target);
    ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
    const ExtractionResult result = job.Run();
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.failureCount, 3u);
    EXPECT_EQ(result.filesWritten, 1u);
}

// Each failure says why, and where below the target.
TEST_F(ExtractionJobTest, FailuresGiveTheirPathAndReason)
{
    const CArchiveFile& opened = Open(SmallTree());
    TargetCalls calls = TargetCalls::System();
    calls.injectedError = [](TargetCalls::Call call, const std::string& name) {
        return call == TargetCalls::Call::WriteFile && name == "C" ? EFBIG : 0;
    };
    ExtractionSelection selection = Folders({"R"});
    selection.files = {"NOPE"};
    Strings lines;
    for (int run = 0; run < 2; ++run) {  // the second finds R there
        ExtractionJob job(opened, PlanExtraction(opened, selection), target, calls);
        const ExtractionResult result = job.Run();
        for (const ExtractionFailure& failure : result.failures)
            lines.push_back(FailureLine(failure, DirectoryWording::Make));
        if (run == 1) {
            EXPECT_EQ(FailureBoxText(result.failures[0], DirectoryWording::Make),
                      "Could not make directory R\nFile exists");
            EXPECT_EQ(FailureBoxText(result.failures[0], DirectoryWording::Create),
                      "Could not create directory R\nFile exists");
        }
    }
    EXPECT_EQ(lines, (Strings{"Could not write file R/SUB/C: File too large", "Could not find file NOPE.",
                              "Could not make directory R: File exists", "Could not find file NOPE."}));
}

// An exception anywhere in the job (a worker's, the calling thread's, the
// observer's) stops it and comes back in its result; every thread is joined
// and only whole files are left.
TEST_F(ExtractionJobTest, AnExceptionStopsTheJobAndComesBackInItsResult)
{
    const CArchiveFile& opened = Open(SmallTree());
    using Call = TargetCalls::Call;
    struct ThrowingObserver : ExtractionObserver {
        void OnFailure(const ExtractionFailure&) override { throw std::runtime_error("observer"); }
    };
    const struct {
        const char* where;
        Call call;
        const char* name;  // empty: the observer throws (on a failure to create C)
    } cases[] = {
        {"making a directory", Call::MakeDirectory, "SUB"},
        {"creating a file", Call::CreateFile, "C"},
        {"writing a file", Call::WriteFile, "B"},
        {"telling a failure", Call::CreateFile, ""},
    };
    for (const auto& c : cases) {
        for (const unsigned workers : {1u, 3u}) {
            SCOPED_TRACE(std::string(c.where) + ", workers " + std::to_string(workers));
            fs::remove_all(target);
            fs::create_directory(target);
            TargetCalls calls = TargetCalls::System();
            const bool observerThrows = *c.name == '\0';
            calls.injectedError = [&](Call call, const std::string& name) {
                if (observerThrows)
                    return call == Call::CreateFile && name == "C" ? EACCES : 0;
                if (call == c.call && name == c.name)
                    throw std::runtime_error("injected");
                return 0;
            };
            ThrowingObserver observer;
            ExtractionJob job(opened, PlanExtraction(opened, Folders({"R"})), target, calls);
            job.SetWorkers(workers);
            ExtractionResult result;
            EXPECT_NO_THROW(result = job.Run(observerThrows ? &observer : nullptr));
            EXPECT_TRUE(result.stopped);
            EXPECT_FALSE(result.Complete());
            EXPECT_EQ(result.jobError, observerThrows ? "observer" : "injected");
            // Whole files, no temporaries.
            const std::map<std::string, std::size_t> sizes = {{"A", 600}, {"B", 400}, {"E", 0}, {"C", 1}};
            const DiskTree written = ReadDiskTree(target);
            EXPECT_EQ(written.files.size(), result.filesWritten);
            for (const auto& [path, bytes] : written.files) {
                const auto size = sizes.find(fs::path(path).filename().string());
                ASSERT_NE(size, sizes.end()) << path;
                EXPECT_EQ(bytes.size(), size->second) << path;
            }
        }
    }
}

// R holds `parents` folders P0, P1, ..., each with a folder X holding one
// file: each X takes the files of all of them.
ArchiveBuilder FoldersNamingEachOther(int parents)
{
    ArchiveBuilder builder;
    builder.Folder(0, "R", 88).End(44);
    const std::uint64_t parentsAt = 88;
    const std::uint64_t xAt = parentsAt + 44 * (parents + 1);
    for (int i = 0; i < parents; ++i) {
        const std::uint64_t x = xAt + 88 * i;  // X and the listing's end
        const std::uint64_t file = xAt + 88 * parents + 88 * i;
        builder.Folder(parentsAt + 44 * i, "P" + std::to_string(i), static_cast<std::uint32_t>(x));
        builder.Folder(x, "X", static_cast<std::uint32_t>(file)).End(x + 44);
        builder.File(file, "F" + std::to_string(i), 1, 20000).End(file + 44);
    }
    builder.End(parentsAt + 44 * parents).Bytes(20000, "x");
    return builder;
}

TEST_F(ExtractionJobTest, FolderNamesThatRepeatEachOtherAreRefusedBeforeAnyWrite)
{
    // 20 X folders of 20 files each: 400 files from an archive of 20, over 16 times.
    const CArchiveFile& opened = Open(FoldersNamingEachOther(20));
    ExtractionSelection selection = Folders({"R"});
    const ExtractionPlan plan = PlanExtraction(opened, selection);
    EXPECT_TRUE(plan.repeats);
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_LT(plan.files, 400u);  // counting stopped past the bound
    EXPECT_EQ(RepeatsText(plan, selection),
              "Extracting R would write more than 320 files from an archive of 20 "
              "files. Its folder names repeat each other.");
    ExtractionJob refused(opened, plan, target);
    const ExtractionResult result = refused.Run();
    EXPECT_TRUE(result.repeats);
    EXPECT_FALSE(result.Complete());
    EXPECT_TRUE(fs::is_empty(target));

    // Allowed, it is written as planned; 16 folders (256 files) are no repeats.
    selection.allowRepeats = true;
    ExtractionJob allowed(opened, PlanExtraction(opened, selection), target);
    EXPECT_TRUE(allowed.Run().Complete());
    EXPECT_EQ(ReadDiskTree(target).files.size(), 400u);
    const CArchiveFile& sixteen = Open(FoldersNamingEachOther(16));
    EXPECT_FALSE(PlanExtraction(sixteen, Folders({"R"})).repeats);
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
    EXPECT_EQ(FolderEntryNames(target + "/R"), (std::set<std::string>{"DIR", "LOCKED", "SHARED"}));  // no temporary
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
