// Putting a finished archive in place: never over an existing file, also on
// file systems without unnamed files and hard links (FAT, exFAT, some FUSE
// file systems), played through the writer's placement calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ArchiveBuilder.h"
#include "ArchiveWriter.h"
#include "DiskTree.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Packs a small folder into an archive while chosen system calls are replaced, then checks the
// archive's bytes, the error text and what is left in the folder. SetUp packs once with the
// default calls to learn the bytes to expect. The tests then hand PackFolder a PlacementCalls
// whose entries refuse, fail or first change the disk. The temporary folder is new for each test,
// so a listing of it shows any leftover.
class PackPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir.path() / "src" / "SUB");
        WriteFileBytes(dir / "src/SUB/F", "file");
        std::string setupError;
        ASSERT_TRUE(PackFolder(dir / "src", dir / "expected.dat", setupError)) << setupError;
        expected = ReadFileBytes(dir / "expected.dat");
        // Removed again so that the tests can compare the folder's whole listing with just src and
        // a.dat.
        fs::remove(dir.path() / "expected.dat");
    }

    // The system's calls on a file system like FAT: no unnamed files, and
    // (on Linux, where the calls can play it) neither the no-replace flag
    // nor hard links.
    static PlacementCalls WithoutHardLinks()
    {
#ifdef _WIN32
        PlacementCalls calls = PlacementCalls::System();
#else
        RenameCalls fat = RenameCalls::System();
        // Both replacements answer with an errno value, as such a file system would, so placing
        // has to do without them.
        fat.renameNoReplace = [](int, const char*, const char*) { return EINVAL; };
        fat.link = [](int, const char*, const char*) { return EPERM; };
        PlacementCalls calls = PlacementCalls::On(fat);
#endif
        calls.createUnnamed = [](const std::string&) { return nullptr; };
        return calls;
    }

    // Must stay declared before archive, whose initializer builds its path from dir.
    TempDir dir;
    const std::string archive = dir / "a.dat";
    std::string expected;
    std::string error;
};

TEST_F(PackPlacement, WithoutHardLinksTheArchiveIsRenamedIntoPlace)
{
    ASSERT_TRUE(PackFolder(dir / "src", archive, error, WithoutHardLinks())) << error;
    EXPECT_EQ(ReadFileBytes(archive), expected);
    EXPECT_EQ(FolderEntryNames(dir.path()), (std::set<std::string>{"a.dat", "src"}));  // no temporary left
}

TEST_F(PackPlacement, AFileThatAppearsMeanwhileIsKept)
{
    // Another program creates the archive's name while the archive is
    // written beside it, with the no-replace flag and without.
    for (const PlacementCalls& system : {PlacementCalls::System(), WithoutHardLinks()}) {
        // A copy, because place is replaced below and the replacement still calls the original
        // through system.
        PlacementCalls calls = system;
        calls.createUnnamed = [](const std::string&) { return nullptr; };
        calls.place = [&](const std::string& from, const std::string& to) {
            // The file appears inside the placing call, after any earlier look at the name, so
            // only the placing itself can notice it.
            WriteFileBytes(to, "theirs");
            return system.place(from, to);
        };
        EXPECT_FALSE(PackFolder(dir / "src", archive, error, calls));
        EXPECT_EQ(error, "Archive exists already: " + archive);
        EXPECT_EQ(ReadFileBytes(archive), "theirs");
        EXPECT_EQ(FolderEntryNames(dir.path()), (std::set<std::string>{"a.dat", "src"}));
        // The second pass needs the name free again.
        fs::remove(dir.path() / "a.dat");
    }
}

TEST_F(PackPlacement, AFailedRenameNamesItsCauseAndLeavesNothing)
{
    PlacementCalls calls = WithoutHardLinks();
    calls.place = [](const std::string&, const std::string&) { return EIO; };
    EXPECT_FALSE(PackFolder(dir / "src", archive, error, calls));
    EXPECT_EQ(error, "Could not write archive " + archive + ": " + std::strerror(EIO));
    EXPECT_EQ(FolderEntryNames(dir.path()), std::set<std::string>{"src"});
}

TEST_F(PackPlacement, AFileSwappedAfterTheScanIsRefusedByNameAndNothingIsWritten)
{
    SKIP_ON_WINDOWS("symbolic links and FIFOs are made here with POSIX calls");
#ifndef _WIN32
    WriteFileBytes(dir / "secret", "not meant to be packed");
    const std::string file = dir / "src/SUB/F";
    struct Swap {
        const char* name;
        std::function<void()> swap;
        std::string error;
    };
    const Swap swaps[] = {
        {"a link to another file",
         [&] {
             fs::remove(file);
             fs::create_symlink(dir / "secret", file);
         },
         "Symbolic link: " + file},
        {"a FIFO, which is not waited on",
         [&] {
             fs::remove(file);
             // ASSERT needs a function returning void; on failure it leaves only this lambda, not
             // the test.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "Not a regular file or folder: " + file},
        {"another file of the same size",
         [&] {
             // FILE has four bytes like file, so comparing sizes cannot tell them apart; the
             // rename then puts a different file under the old name.
             WriteFileBytes(file + ".new", "FILE");
             fs::rename(file + ".new", file);
         },
         "File changed while packing: " + file},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.name);
        // The pass before may have left a link or a FIFO here; writing without removing it would
        // change secret through the link, or block on the FIFO.
        fs::remove(file);
        WriteFileBytes(file, "file");
        PlacementCalls calls = PlacementCalls::System();
        calls.scanned = swap.swap;
        EXPECT_FALSE(PackFolder(dir / "src", archive, error, calls));
        EXPECT_EQ(error, swap.error);
        EXPECT_FALSE(fs::exists(archive));
    }
#endif
}

}  // namespace
