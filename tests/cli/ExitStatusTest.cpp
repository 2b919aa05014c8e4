// vpry's exit status for each outcome, in one table: 0 for an archive read
// whole, 1 for a file that did not open, is no archive or was not read
// whole (one line per kind of damage, naming its offset), and for names
// that are not in the archive (nothing written then); 2 for usage errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveBuilder.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace fs = std::filesystem;

namespace {

// DATA holds MAPS, which holds DESERT.MAP ("abc") and RIVER.MAP ("de").
ArchiveBuilder Maps()
{
    // Seven records of 44 bytes fill 0 to 307, so the data starts at 308 and the whole archive is
    // 313 bytes long. Each listing closes with an end record of its own: DATA stands in the one at
    // 0, MAPS in the one at 88, the files in the one at 176.
    return ArchiveBuilder()
        .Folder(0, "DATA", 88)
        .End(44)
        .Folder(88, "MAPS", 176)
        .End(132)
        .File(176, "DESERT.MAP", 3, 308)
        .File(220, "RIVER.MAP", 2, 311)
        .End(264)
        .Bytes(308, "abcde");
}

std::string TextFile()
{
    std::string text;
    // One round adds 28 characters, so the loop stops after 36 rounds at 1008 and the last 8 are
    // cut off. The text is longer than the archive from Maps(), so its size alone does not give it
    // away.
    while (text.size() < 1000)
        text += "[Settings]\nLanguage=English\n";
    return text.substr(0, 1000);
}

struct ExitCase {
    const char* what;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    int status;
    // Compared as it stands, without filling in "{dir}": the expected output names only what is
    // inside an archive.
    std::string out;
    std::string err;  // "{dir}" as in args
};

// Names the case in GoogleTest's failure output, in place of a dump of the struct's bytes. It must
// stay in the namespace of ExitCase to be found.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.what;
}

class VpryExitStatus : public testing::TestWithParam<ExitCase> {};

// All input files are made for each case, though a row uses at most one of them. That keeps the
// table down to arguments and expected results, and a new row can use any of these files.
TEST_P(VpryExitStatus, SaysWhatHappenedAndEndsWithTheRightStatus)
{
    const ExitCase& c = GetParam();
    TempDir dir;
    Maps().WriteTo(dir / "maps.dat");
    WriteFileBytes(dir / "notes.ini", TextFile());
    WriteFileBytes(dir / "empty.dat", "");
    // The record at 0 is the one reported as unknown. Reading must go on behind it: the folder R
    // at 44 and its file F at 132 are still expected in the output, together with status 1.
    ArchiveBuilder()
        .Record(0, "X", 2, 0, 0)
        .Folder(44, "R", 132)
        .End(88)
        .File(132, "F", 0, 0)
        .End(176)
        .WriteTo(dir / "unknown.dat");
    // The record at 176 would run to 219, so a cut at 200 falls inside the first record of the
    // MAPS listing. No file has been read by then, and the expected output is empty.
    WriteFileBytes(dir / "cut.dat", Maps().bytes().substr(0, 200));
    // The file is only 88 bytes long, two records, while R says its listing is at 5000. R itself
    // is still shown by tree.
    ArchiveBuilder().Folder(0, "R", 5000).End(44).WriteTo(dir / "past.dat");
    // A and B both give 176 as the start of their listing, which is the end record of R's own
    // listing and already read. That makes the 2 listings of the message; both folders still
    // appear in the tree.
    ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .Folder(88, "A", 176)
        .Folder(132, "B", 176)
        .End(176)
        .WriteTo(dir / "shared.dat");
    // Extract does not make its target folder, and fs::is_empty below throws if the folder is
    // missing.
    fs::create_directory(dir / "out");

    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(WithDir(arg, dir.path().string()));
    const VpryResult result = RunVpry(args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, WithDir(c.err, dir.path().string()));
    // Reads the command from the row itself, so a row needs at least one argument. One row asks
    // for MAPS, which exists, along with NOPE, which does not: the names have to be checked before
    // the first folder is made.
    if (c.args[0] == "extract" && c.status != 0) {
        EXPECT_TRUE(fs::is_empty(dir / "out"));  // nothing made for a name not found
    }
}

// Second line of a usage error, after the line that says what was wrong.
const std::string kTry = "Try 'vpry --help'.\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, VpryExitStatus,
    testing::Values(
        ExitCase{"an archive read whole", {"tree", "{dir}/maps.dat"}, 0, "\\DATA\n\\DATA\\MAPS\n", ""},
        ExitCase{"a file that does not open", {"list", "{dir}/none.dat"}, 1, "",
                 "vpry: {dir}/none.dat: No such file or directory\n"},
        ExitCase{"a text file is not an archive", {"list", "{dir}/notes.ini"}, 1, "",
                 "vpry: {dir}/notes.ini: not an archive\n"},
        ExitCase{"an empty file is not an archive", {"tree", "{dir}/empty.dat"}, 1, "",
                 "vpry: {dir}/empty.dat: not an archive\n"},
        ExitCase{"a record of unknown type", {"list", "{dir}/unknown.dat"}, 1, "0\t0\t\\R\tF\n",
                 "vpry: {dir}/unknown.dat: a record of unknown type at offset 0 was skipped\n"},
        ExitCase{"an archive cut inside a listing", {"list", "{dir}/cut.dat"}, 1, "",
                 "vpry: {dir}/cut.dat: the file ends inside a listing at offset 176: the rest was not read\n"},
        ExitCase{"a listing past the end of the file", {"tree", "{dir}/past.dat"}, 1, "\\R\n",
                 "vpry: {dir}/past.dat: a folder's listing at offset 5000 lies past the end of the file: "
                 "the rest was not read\n"},
        ExitCase{"listings read before", {"tree", "{dir}/shared.dat"}, 1, "\\R\n\\R\\A\n\\R\\B\n",
                 "vpry: {dir}/shared.dat: 2 listings end where they start at or run into records already read, "
                 "the first at offset 176\n"},
        ExitCase{"extract of a folder that is there", {"extract", "{dir}/maps.dat", "-C", "{dir}/out", "--folder", "MAPS",
                 "--file", "river.map"}, 0, "", ""},
        ExitCase{"extract of a folder that is not there", {"extract", "{dir}/maps.dat", "-C", "{dir}/out",
                 "--folder", "MAPS", "--folder", "NOPE"}, 1, "", "vpry: NOPE: not found in archive\n"},
        ExitCase{"extract names folders by case", {"extract", "{dir}/maps.dat", "-C", "{dir}/out", "--folder", "maps"},
                 1, "", "vpry: maps: not found in archive\n"},
        ExitCase{"extract of a file that is not there", {"extract", "{dir}/maps.dat", "-C", "{dir}/out",
                 "--file", "desert.map", "--file", "LAKE.MAP"}, 1, "", "vpry: LAKE.MAP: not found in archive\n"},
        ExitCase{"extract of a file that is no archive", {"extract", "{dir}/notes.ini", "-C", "{dir}/out"}, 1, "",
                 "vpry: {dir}/notes.ini: not an archive\n"},
        ExitCase{"cat of files by path, either separator, any case",
                 {"cat", "{dir}/maps.dat", "DATA/MAPS/DESERT.MAP", "\\data\\maps\\river.map", "data/maps/desert.map"},
                 0, "abcdeabc", ""},
        ExitCase{"cat matches the exact folder, not the name rule",
                 {"cat", "{dir}/maps.dat", "DATA/MAPS/DESERT.MAP", "MAPS/RIVER.MAP", "RIVER.MAP"}, 1, "",
                 "vpry: MAPS/RIVER.MAP: not found in archive\nvpry: RIVER.MAP: not found in archive\n"},
        ExitCase{"cat of a file that is no archive", {"cat", "{dir}/notes.ini", "A"}, 1, "",
                 "vpry: {dir}/notes.ini: not an archive\n"},
        ExitCase{"a usage error", {"list", "--bogus", "{dir}/maps.dat"}, 2, "",
                 "vpry: list: unknown option --bogus\n" + kTry}));
// clang-format on

TEST(VpryCat, AFileWhoseDataLiesPastTheEndFails)
{
    TempDir dir;
    // F claims 10 bytes from 176 on, up to 186, but the file ends at 179 after "abc". The listings
    // themselves are intact, so the failure can come only from reading the file's data.
    ArchiveBuilder()
        .Folder(0, "R", 88)
        .End(44)
        .File(88, "F", 10, 176)
        .End(132)
        .Bytes(176, "abc")
        .WriteTo(dir / "a.dat");
    const VpryResult result = RunVpry({"cat", dir / "a.dat", "R/F"});
    EXPECT_EQ(result.status, 1);
    // The message names the path inside the archive, not the archive, because cat can be given
    // several paths.
    EXPECT_EQ(result.err, "vpry: R/F: the archive ends inside the file's data\n");
}

}  // namespace
