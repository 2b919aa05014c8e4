// The extraction's bounds: descriptors that stay few whatever the tree, a
// folder that goes away under the run, plans whose folder names repeat each
// other (many times over, or deeper than the format nests) judged without
// being built, and exact folders. Archives are packed from trees made here.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveWriter.h"
#include "DiskTree.h"
#include "ExtractionJob.h"
#include "ExtractionTexts.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

class ExtractionBounds : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(source);
        fs::create_directory(target);
    }

    // `path` below the source tree, with one file `file` of `bytes` when given.
    void Folder(const std::string& path, const std::string& file = "", const std::string& bytes = "x")
    {
        fs::create_directories(source / path);
        if (!file.empty())
            WriteFileBytes((source / path / file).string(), bytes);
    }
    const CArchiveFile& Pack()
    {
        std::string error;
        EXPECT_TRUE(PackFolder(source.string(), dir / "archive.dat", error)) << error;
        archive = std::make_unique<CArchiveFile>(dir / "archive.dat");
        EXPECT_TRUE(archive->IsOpen());
        return *archive;
    }
    static ExtractionSelection Folders(std::vector<std::string> folders)
    {
        ExtractionSelection selection;
        selection.folders = std::move(folders);
        selection.directoryWording = DirectoryWording::Create;
        return selection;
    }

    TempDir dir;
    const fs::path source = fs::path(dir.path()) / "ROOT";
    const std::string target = dir / "target";
    std::unique_ptr<CArchiveFile> archive;
};

#ifndef _WIN32
// Lowers the process's soft descriptor limit for the object's lifetime.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};
#endif

TEST_F(ExtractionBounds, ManyFoldersExtractUnderASmallDescriptorLimitWithTwoWorkers)
{
    SKIP_ON_WINDOWS("descriptor limits are POSIX");
#ifndef _WIN32
    // 200 folders, each with a sub-folder and a file: a job that kept a
    // folder open per folder queued below it ran out of descriptors. (Names
    // of one width, so that none holds another.)
    for (int i = 1000; i < 1200; ++i)
        Folder("F" + std::to_string(i) + "/S" + std::to_string(i), "FILE");
    const CArchiveFile& opened = Pack();
    ExtractionResult result;
    {
        DescriptorLimit limit(64);
        ExtractionJob job(opened, PlanExtraction(opened, Folders({"ROOT"})), target);
        job.SetWorkers(2);
        result = job.Run();
    }
    EXPECT_TRUE(result.Complete()) << (result.failures.empty() ? "" : FailureLine(result.failures.front(), DirectoryWording::Create));
    EXPECT_EQ(result.filesWritten, 200u);
    EXPECT_TRUE(fs::exists(target + "/ROOT/F1199/S1199/FILE"));

    // Out of descriptors altogether: one message, and the run stops.
    const std::string second = dir / "second";
    fs::create_directory(second);
    {
        DescriptorLimit limit(8);
        ExtractionJob job(opened, PlanExtraction(opened, Folders({"ROOT"})), second);
        job.SetWorkers(2);
        result = job.Run();
    }
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.failureCount, 1u);
    EXPECT_EQ(FailureReason(result.stoppedBy), std::generic_category().message(EMFILE));
#endif
}

TEST_F(ExtractionBounds, AFolderRemovedUnderTheRunIsToldOnceAndTheRestIsWritten)
{
#ifdef _WIN32
    // The job holds the folders it works in there, so whether T3 can go away
    // under it depends on which worker is in it at that moment.
    GTEST_SKIP() << "On Windows the job holds the folders it works in";
#endif
    // ROOT/T0..T5, each with 20 folders holding a file Kt: T3 goes away
    // (moved out of the target, then removed) while a file of it is written.
    for (int t = 0; t < 6; ++t) {
        for (int s = 10; s < 30; ++s)
            Folder("T" + std::to_string(t) + "/S" + std::to_string(t) + std::to_string(s), "K" + std::to_string(t));
    }
    const CArchiveFile& opened = Pack();
    for (const unsigned workers : {1u, 2u}) {
        SCOPED_TRACE(workers);
        fs::remove_all(target);
        fs::create_directory(target);
        std::atomic<bool> removed{false};
        std::atomic<bool> moved{false};
        TargetCalls calls = TargetCalls::System();
        calls.injectedError = [&](TargetCalls::Call call, const std::string& name) {
            if (call == TargetCalls::Call::CreateFile && name == "K3" && !removed.exchange(true)) {
                std::error_code held;
                fs::rename(target + "/ROOT/T3", dir / "away", held);
                moved = !held;
                // Another worker may still be writing into the folder it
                // holds: what it adds meanwhile may stay.
                if (moved)
                    fs::remove_all(dir / "away", held);
            }
            return 0;
        };
        ExtractionJob job(opened, PlanExtraction(opened, Folders({"ROOT"})), target, calls);
        job.SetWorkers(workers);
        const ExtractionResult result = job.Run();
        ASSERT_TRUE(moved);
        EXPECT_EQ(result.jobError, "");
        EXPECT_FALSE(result.stopped);
        // One worker goes on in T3 by name and meets it gone. With two, the
        // other may finish T3 through the folders it holds, which went with
        // T3: then there is nothing to tell.
        if (workers == 1)
            EXPECT_EQ(result.failureCount, 1u);
        else
            EXPECT_LE(result.failureCount, 1u);
        for (const ExtractionFailure& failure : result.failures) {
            EXPECT_EQ(FailureText(failure, DirectoryWording::Create), "Could not change to directory T3");
            EXPECT_EQ(failure.folder, "ROOT");
        }
        EXPECT_GE(result.filesWritten, 100u);  // with two workers, some of T3's before it went
        EXPECT_FALSE(fs::exists(target + "/ROOT/T3"));
        EXPECT_EQ(ReadDiskTree(target + "/ROOT").files.size(), 100u);
    }
}

TEST_F(ExtractionBounds, NamesHoldingEachOtherAreCountedOnlyUpToTheBound)
{
    // ROOT holds A, AA, ..., 32 A's, each with a file: each folder takes the
    // files of every folder whose name holds its own, 528 files from 32.
    for (std::size_t length = 1; length <= 32; ++length)
        Folder(std::string(length, 'A'), "F" + std::to_string(length));
    const CArchiveFile& opened = Pack();
    ExtractionSelection selection = Folders({"ROOT"});
    const ExtractionPlan plan = PlanExtraction(opened, selection);
    EXPECT_TRUE(plan.repeats);
    EXPECT_EQ(plan.passed, ExtractionPlan::Bound::Files);
    EXPECT_TRUE(plan.steps.empty());
    // Counting stopped once past 16 times the archive's files.
    EXPECT_GT(plan.files, 16u * 32u);
    EXPECT_LT(plan.files, 528u);
    EXPECT_EQ(RepeatsText(plan, selection),
              "Extracting ROOT would write more than 512 files from an archive of 32 files. "
              "Its folder names repeat each other.");

    selection.allowRepeats = true;
    const ExtractionPlan allowed = PlanExtraction(opened, selection);
    EXPECT_FALSE(allowed.repeats);
    EXPECT_EQ(allowed.files, 528u);
}

TEST_F(ExtractionBounds, FolderNamesLeadingTheLookupDeeperThanTenLevelsCountAsRepeats)
{
    // ROOT/Z/Y, ROOT/Y/X, ..., ROOT/N/M, Z listed last: the first folder named
    // Y is ROOT/Y, whose sub-folder X leads to ROOT/X, and so on: extracting Z nests
    // Z/Y/X/.../M, 14 levels, from a tree 3 levels deep.
    for (char name = 'N'; name <= 'Z'; ++name)
        Folder(std::string(1, name) + "/" + std::string(1, static_cast<char>(name - 1)));
    Folder("M", "LAST");
    const CArchiveFile& opened = Pack();
    ExtractionSelection selection = Folders({"Z"});
    const ExtractionPlan plan = PlanExtraction(opened, selection);
    EXPECT_TRUE(plan.repeats);
    EXPECT_EQ(plan.passed, ExtractionPlan::Bound::Depth);
    EXPECT_EQ(RepeatsText(plan, selection),
              "Extracting Z would nest folders more than 10 levels deep from an archive of 1 file. "
              "Its folder names repeat each other.");

    // Allowed, the chain is written, LAST at its bottom.
    selection.allowRepeats = true;
    ExtractionJob job(opened, PlanExtraction(opened, selection), target);
    EXPECT_TRUE(job.Run().Complete());
    EXPECT_TRUE(fs::exists(target + "/Z/Y/X/W/V/U/T/S/R/Q/P/O/N/M/LAST"));

    // Ten levels below the selected folder are no repeats.
    EXPECT_FALSE(PlanExtraction(opened, Folders({"W"})).repeats);  // W/V/.../M: 10 levels
}

TEST_F(ExtractionBounds, ExactFoldersWriteTheTreeAsItsListingsHoldIt)
{
    Folder("MAPS", "M1");
    Folder("MAPS2", "M2");
    Folder("DATA/MAPS", "D1");
    Folder("DATA/EMPTY");
    const CArchiveFile& opened = Pack();
    ExtractionSelection selection = Folders({"ROOT"});
    selection.exact = true;
    ExtractionJob job(opened, PlanExtraction(opened, selection), target);
    EXPECT_TRUE(job.Run().Complete());
    EXPECT_EQ(ReadDiskTree(target + "/ROOT"), ReadDiskTree(source.string()));

    // The folder-name rule, the default, puts MAPS2's and DATA/MAPS's files into MAPS too.
    fs::remove_all(target);
    fs::create_directory(target);
    ExtractionJob byName(opened, PlanExtraction(opened, Folders({"ROOT"})), target);
    EXPECT_TRUE(byName.Run().Complete());
    EXPECT_EQ(ReadDiskTree(target + "/ROOT/MAPS").files.size(), 3u);
}

}  // namespace
