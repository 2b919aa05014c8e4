// Renames that never replace, on file systems played through the calls:
// one with the no-replace flag, one that refuses it (a hard link then does
// the work), and one without hard links either, where the caller chooses
// between failing and a look before a plain rename.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "ArchiveBuilder.h"
#include "NoReplaceRename.h"
#include "RenameFileSystems.h"
#include "TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

TEST(NoReplaceRename, TakesAFreeNameAndNeverReplaces)
{
    TempDir dir;
    WriteFileBytes(dir / "a", "A");
    WriteFileBytes(dir / "b", "B");
    // A taken name is reported as the errno value EEXIST on Windows too. The refused call must
    // also leave "a" where it was, since the next rename moves that same file.
    EXPECT_EQ(RenameNoReplace(Widen(dir / "a"), Widen(dir / "b")), EEXIST);
    EXPECT_EQ(ReadFileBytes(dir / "b"), "B");
    EXPECT_EQ(RenameNoReplace(Widen(dir / "a"), Widen(dir / "c")), 0);
    EXPECT_EQ(ReadFileBytes(dir / "c"), "A");
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

#else

// Each row pairs a file system with what already stands at the target name. The outcome must be
// the same whether the flag, a hard link or a look guards the target. Only the file system without
// links, told to fail, refuses even a free name.
TEST(NoReplaceRename, TakesAFreeNameAndNeverReplacesOnEveryFileSystem)
{
    // A dangling link takes up a name although following it finds nothing. A look that follows
    // links would call the name free, and a plain rename would then replace the link.
    enum class Target { Free, File, DanglingLink };
    struct Case {
        const char* name;
        FileSystem fileSystem;
        // This matters only where hard links are refused as well. The rows for the flag and the
        // link pass Fail and still succeed on a free name.
        WithoutLinks withoutLinks;
        Target target;
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"flag, free",                  FileSystem::Normal,           WithoutLinks::Fail,           Target::Free,         0},
        {"flag, file",                  FileSystem::Normal,           WithoutLinks::Fail,           Target::File,         EEXIST},
        {"flag, dangling link",         FileSystem::Normal,           WithoutLinks::Fail,           Target::DanglingLink, EEXIST},
        {"link, free",                  FileSystem::RefusesNoReplace, WithoutLinks::Fail,           Target::Free,         0},
        {"link, file",                  FileSystem::RefusesNoReplace, WithoutLinks::Fail,           Target::File,         EEXIST},
        {"link, dangling link",         FileSystem::RefusesNoReplace, WithoutLinks::Fail,           Target::DanglingLink, EEXIST},
        {"no links, fail",              FileSystem::NoHardLinks,      WithoutLinks::Fail,           Target::Free,         EPERM},
        {"no links, look, free",        FileSystem::NoHardLinks,      WithoutLinks::LookThenRename, Target::Free,         0},
        {"no links, look, file",        FileSystem::NoHardLinks,      WithoutLinks::LookThenRename, Target::File,         EEXIST},
        {"no links, look, dangling",    FileSystem::NoHardLinks,      WithoutLinks::LookThenRename, Target::DanglingLink, EEXIST},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "a", "A");
        if (c.target == Target::File)
            WriteFileBytes(dir / "b", "B");
        if (c.target == Target::DanglingLink)
            fs::create_symlink("nowhere", dir.path() / "b");
        // Both names are relative to this open folder, so the rename does not depend on the
        // current directory.
        const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        EXPECT_EQ(RenameNoReplace(folder, "a", "b", CallsFor(c.fileSystem), c.withoutLinks), c.result);
        ::close(folder);

        // Any error must leave both names as they were, so the checks below follow from the result
        // alone.
        const bool moved = c.result == 0;
        EXPECT_EQ(fs::exists(dir.path() / "a"), !moved);
        // The last branch is the row that ends in EPERM with a free target: no file may be left
        // behind under the new name. symlink_status looks at the name itself, so even a dangling
        // link there would be noticed.
        if (moved)
            EXPECT_EQ(ReadFileBytes(dir / "b"), "A");
        else if (c.target == Target::File)
            EXPECT_EQ(ReadFileBytes(dir / "b"), "B");
        else if (c.target == Target::DanglingLink)
            EXPECT_TRUE(fs::is_symlink(dir.path() / "b"));
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "b")));
    }
}

TEST(NoReplaceRename, NamesAnUnnamedFileOnlyUnderAFreeName)
{
    TempDir dir;
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // O_TMPFILE makes a file with no name in the folder, which vanishes on close unless it is
    // linked first. Leaving out O_EXCL is what permits that link.
    const int file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Not every file system supports O_TMPFILE, so a refusal here skips the test instead of
    // failing it.
    if (file < 0) {
        ::close(folder);
        GTEST_SKIP() << "no unnamed files in " << dir.path();
    }
    ASSERT_EQ(::write(file, "new", 3), 3);
    WriteFileBytes(dir / "taken", "old");
    EXPECT_EQ(LinkUnnamed(file, folder, "taken"), EEXIST);
    EXPECT_EQ(ReadFileBytes(dir / "taken"), "old");
    // The same descriptor is used again: a refusal over a taken name must leave the unnamed file
    // intact, so the caller can try another name.
    EXPECT_EQ(LinkUnnamed(file, folder, "free"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "free"), "new");
    ::close(file);
    ::close(folder);
}

#endif

}  // namespace
