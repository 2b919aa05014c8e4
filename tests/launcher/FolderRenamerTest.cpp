// The rename primitive: never replaces, resolves names ignoring case, and
// falls back to a hard link where the no-replace flag is refused.
#include <cerrno>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "FolderRenamer.h"
#include "LauncherTestSupport.h"

namespace {

TEST(FolderRenamer, ResolvesNamesIgnoringCase)
{
    struct Case {
        const char* name;
        FolderFiles before;
        const char* from;
        const char* to;
        int result;
        FolderFiles after;
    };
    // A target is taken when another file has that name in any case, so B.INI blocks b.ini. The
    // file being renamed does not block itself, which lets theme.ini become Theme.ini. Two
    // spellings of the source give ENOTUNIQ even if one matches exactly, which is stricter than
    // FolderHandle::Find.
    const Case cases[] = {
        {"plain rename", {{"a.ini", "A"}}, "a.ini", "b.ini", 0, {{"b.ini", "A"}}},
        {"source in another case", {{"A.INI", "A"}}, "a.ini", "b.ini", 0, {{"b.ini", "A"}}},
        {"missing source", {{"a.ini", "A"}}, "c.ini", "b.ini", ENOENT, {{"a.ini", "A"}}},
        {"exact target taken", {{"a.ini", "A"}, {"b.ini", "B"}}, "a.ini", "b.ini", EEXIST,
         {{"a.ini", "A"}, {"b.ini", "B"}}},
        {"target taken in another case", {{"a.ini", "A"}, {"B.INI", "B"}}, "a.ini", "b.ini", EEXIST,
         {{"a.ini", "A"}, {"B.INI", "B"}}},
        {"source ambiguous", {{"a.ini", "1"}, {"A.ini", "2"}}, "a.ini", "b.ini", ENOTUNIQ,
         {{"a.ini", "1"}, {"A.ini", "2"}}},
        {"change of case only", {{"theme.ini", "T"}}, "theme.ini", "Theme.ini", 0, {{"Theme.ini", "T"}}},
        {"onto itself", {{"a.ini", "A"}}, "a.ini", "a.ini", 0, {{"a.ini", "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.Write(c.before);
        // A renamer made without a path works in the current folder, which is the GameFolder made
        // just above.
        EXPECT_EQ(FolderRenamer().Rename(c.from, c.to), c.result);
        EXPECT_EQ(folder.Files(), c.after);
    }
}

TEST(FolderRenamer, WorksInTheFolderItWasGivenWhereverThatGoes)
{
    GameFolder folder;
    // Made second on purpose: a renamer that used the current folder instead of the one it was
    // given would look here and not find a.ini.
    GameFolder elsewhere; // now the working folder
    std::ofstream(folder.path() + "/a.ini") << "A";
    const FolderRenamer renamer(folder.path());
    EXPECT_EQ(renamer.Rename("a.ini", "b.ini"), 0);
    EXPECT_EQ(folder.Files(), (FolderFiles{{"b.ini", "A"}}));
    EXPECT_TRUE(elsewhere.Files().empty());

    // The open folder is renamed: the renamer follows it, not its old path.
    const std::string moved = folder.path() + "-moved";
    // From here the old path leads nowhere, so the next rename can succeed only through the folder
    // the renamer holds open.
    ASSERT_EQ(std::rename(folder.path().c_str(), moved.c_str()), 0);
    EXPECT_EQ(renamer.Rename("b.ini", "c.ini"), 0);
    // The folder gets its own path back before its files are listed.
    EXPECT_EQ(std::rename(moved.c_str(), folder.path().c_str()), 0);
    EXPECT_EQ(folder.Files(), (FolderFiles{{"c.ini", "A"}}));
}

// A file that takes the target name after the folder was looked at, just
// before the rename: the rename must fail rather than replace it.
TEST(FolderRenamer, NeverReplacesATargetThatAppearsLate)
{
    // With 0 the real no-replace rename runs and meets the late file itself. EINVAL and ENOSYS say
    // that the flag is not supported, so the renamer goes on to the hard link, which also fails
    // with EEXIST on a taken name.
    for (int refusedFlag : {0, EINVAL, ENOSYS}) {
        SCOPED_TRACE(refusedFlag);
        GameFolder folder;
        folder.Write("a.ini", "A");
        RenameCalls calls = RenameCalls::System();
        const RenameCalls system = RenameCalls::System();
        calls.renameNoReplace = [&](int dirFd, const char* from, const char* to) {
            // Writing the file inside the call puts it after the renamer's own look at the folder.
            // That look found b.ini free, so only the system call can still notice the file.
            folder.Write(to, "late");
            return refusedFlag ? refusedFlag : system.renameNoReplace(dirFd, from, to);
        };
        EXPECT_EQ(FolderRenamer(".", calls).Rename("a.ini", "b.ini"), EEXIST);
        EXPECT_EQ(folder.Files(), (FolderFiles{{"a.ini", "A"}, {"b.ini", "late"}}));
    }
}

TEST(FolderRenamer, FallsBackToALinkOnlyWhereTheFlagIsRefused)
{
    GameFolder folder;
    folder.Write("a.ini", "A");
    int links = 0;
    RenameCalls calls = RenameCalls::System();
    // EACCES is a real failure of the rename and says nothing about the flag. It must reach the
    // caller as it is, without a link being tried; the stub counts attempts and would return a
    // different error.
    calls.renameNoReplace = [](int, const char*, const char*) { return EACCES; };
    calls.link = [&links](int, const char*, const char*) { return ++links, EPERM; };
    EXPECT_EQ(FolderRenamer(".", calls).Rename("a.ini", "b.ini"), EACCES);
    EXPECT_EQ(links, 0);

    // ENOSYS does mean that the flag is unsupported. The real link call is put back, because the
    // stub would refuse the fallback.
    calls.renameNoReplace = [](int, const char*, const char*) { return ENOSYS; };
    calls.link = RenameCalls::System().link;
    EXPECT_EQ(FolderRenamer(".", calls).Rename("a.ini", "b.ini"), 0);
    EXPECT_EQ(folder.Files(), (FolderFiles{{"b.ini", "A"}}));
}

// The fallback links the new name and then removes the old one, so for a moment the file has both.
// If the old name cannot be removed, the new one has to be taken back and the error returned.
TEST(FolderRenamer, LeavesNoSecondNameWhenTheOldNameCannotGo)
{
    GameFolder folder;
    folder.Write("a.ini", "A");
    RenameCalls calls = RenameCalls::System();
    const RenameCalls system = RenameCalls::System();
    calls.renameNoReplace = [](int, const char*, const char*) { return EINVAL; };
    // Only the old name is refused. Removing b.ini goes to the real call, or the renamer could not
    // undo its link.
    calls.unlink = [&](int dirFd, const char* name) {
        return std::string(name) == "a.ini" ? EACCES : system.unlink(dirFd, name);
    };
    EXPECT_EQ(FolderRenamer(".", calls).Rename("a.ini", "b.ini"), EACCES);
    EXPECT_EQ(folder.Files(), (FolderFiles{{"a.ini", "A"}}));
}

TEST(FolderHandle, FindsEntriesIgnoringCaseTheExactNameFirst)
{
    GameFolder folder;
    folder.Write({{"SUN.EXE", ""}, {"x.ini", ""}, {"X.INI", ""}, {"Y.INI", ""}, {"y.Ini", ""}});
    const FolderHandle handle(folder.path());
    EXPECT_EQ(handle.Find("sun.exe"), "SUN.EXE");
    EXPECT_EQ(handle.Find("x.ini"), "x.ini");
    EXPECT_EQ(handle.Find("X.INI"), "X.INI");
    // Y.INI and y.Ini both match and neither is exact, so the answer is empty, the same as for a
    // missing file.
    EXPECT_EQ(handle.Find("y.ini"), "");
    EXPECT_EQ(handle.Find("missing"), "");
    // A folder that does not exist can still be asked, and finds nothing.
    EXPECT_EQ(FolderHandle(folder.path() + "/none").Find("sun.exe"), "");
}

// The third argument names a file to be treated as already moved away, so a chain of renames can
// be checked before the first one is made.
TEST(FolderRenamer, ChecksARenameWithOneNameMovedAway)
{
    GameFolder folder;
    folder.Write({{"ai.ini", "game"}, {"vdai.ini", "mod"}, {"OLDART.INI", "1"}, {"oldart.ini", "2"}});
    const FolderRenamer renamer;
    EXPECT_EQ(renamer.CheckRename("vdai.ini", "ai.ini"), EEXIST);
    // With ai.ini counted as gone, AI.INI is free, although the same target was refused just
    // above.
    EXPECT_EQ(renamer.CheckRename("vdai.ini", "AI.INI", "ai.ini"), 0);
    EXPECT_EQ(renamer.CheckRename("vdtheme.ini", "Theme.ini", "Theme.ini"), ENOENT);
    EXPECT_EQ(renamer.CheckRename("oldart.ini", "art.ini", "art.ini"), ENOTUNIQ);
    // Setting OLDART.INI aside still leaves oldart.ini, which holds the target name.
    EXPECT_EQ(renamer.CheckRename("ai.ini", "oldart.ini", "OLDART.INI"), EEXIST);
    // Nothing was renamed.
    EXPECT_EQ(folder.Files().size(), 4u);
}

} // namespace
