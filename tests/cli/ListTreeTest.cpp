// vpry list and vpry tree: output, messages on standard error, exit status.
#include <gtest/gtest.h>

#include <sstream>

#include "ArchiveBuilder.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace {

using Result = VpryResult;

TEST(VpryListTree, ListAndTreeOfAnArchiveWithMessages)
{
    TempDir dir;
    ArchiveBuilder()
        .File(0, "TOP.TXT", 9, 500)
        .Folder(44, "D\xC9J\xC0", 132)  // DÉJÀ
        .End(88)
        .Record(132, "", 9, 0, 0)
        .Folder(176, "MAPS", 308)
        .File(220, "A.TXT", 3, 400)
        .End(264)
        .File(308, "\x80.BIN", 1024, 401)
        .End(352)
        .WriteTo(dir / "a.dat");

    // The operator / binds tighter than +, so the path is whole before text is added to it. The
    // record at 132 has type 9 and is the first one inside DÉJÀ; both commands must report it, end
    // with status 1 and still print what follows it.
    const std::string unknown = "vpry: " + dir / "a.dat" + ": a record of unknown type at offset 132 was skipped\n";
    const Result list = RunVpry({"list", dir / "a.dat"});
    EXPECT_EQ(list.status, 1);
    // Lines follow the order of the records, with a folder's contents where its own record stands:
    // MAPS (176) precedes A.TXT (220), so €.BIN at 308 is listed first. A file in the root has an
    // empty folder column, hence its two tabs.
    EXPECT_EQ(list.out,
              "9\t500\t\tTOP.TXT\n"
              "1024\t401\t\\D\xC3\x89J\xC3\x80\\MAPS\t\xE2\x82\xAC.BIN\n"
              "3\t400\t\\D\xC3\x89J\xC3\x80\tA.TXT\n");
    EXPECT_EQ(list.err, unknown);

    const Result tree = RunVpry({"tree", dir / "a.dat"});
    EXPECT_EQ(tree.status, 1);
    EXPECT_EQ(tree.out, "\\D\xC3\x89J\xC3\x80\n\\D\xC3\x89J\xC3\x80\\MAPS\n");
    EXPECT_EQ(tree.err, unknown);
}

TEST(VpryListTree, ExitStatusForFailuresAndUsage)
{
    TempDir dir;
    const Result missing = RunVpry({"list", dir / "missing.dat"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vpry: " + dir / "missing.dat" + ": No such file or directory\n");

    // No command, no archive, one archive too many, an unknown command, an unknown option: each
    // gives status 2, where the missing file above gives 1.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"list"}, {"tree", "a", "b"}, {"frobnicate", "a"}, {"list", "--bogus"}}) {
        const Result usage = RunVpry(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_NE(usage.err.find("\nTry 'vpry --help'.\n"), std::string::npos);
    }

    const Result help = RunVpry({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"list", "tree"})
        EXPECT_NE(help.out.find(command), std::string::npos);
}

}  // namespace
