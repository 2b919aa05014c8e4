// vpry add, delete and rename: what the new archive holds, each refusal's
// message with status 1 and nothing written, usage errors with status 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveBuilder.h"
#include "DiskTree.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace fs = std::filesystem;

namespace {

// One row of the table below. A row with status 0 gives the listing expected from the new archive;
// on the other rows listed stays empty and is not looked at.
struct EditCase {
    const char* what;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    // Besides being compared, this picks the second half of the test: 0 has new.dat listed,
    // anything else has the folder checked for changes.
    int status;
    // Compared in full on success too: the forced delete ends with status 0 and still reports on
    // standard error that cut.dat was not read whole.
    std::string err;     // "{dir}" as in args
    // One line per file, with size, offset, folder and name separated by tabs. Empty on a status 0
    // row means that the new archive holds no file, as after deleting the folder MAPS.
    std::string listed;  // vpry list of {dir}/new.dat when written
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.what;
}

// Holds no state: each case makes its own folder in the test body, so the cases do not depend on
// their order.
class VpryEdit : public testing::TestWithParam<EditCase> {};

TEST_P(VpryEdit, WritesTheChangedArchiveOrNothing)
{
    const EditCase& c = GetParam();
    TempDir dir;
    // DATA holds MAPS, which holds DESERT.MAP ("abc") and RIVER.MAP ("de").
    const ArchiveBuilder maps = ArchiveBuilder()
                                    .Folder(0, "DATA", 88)
                                    .End(44)
                                    .Folder(88, "MAPS", 176)
                                    .End(132)
                                    .File(176, "DESERT.MAP", 3, 308)
                                    .File(220, "RIVER.MAP", 2, 311)
                                    .End(264)
                                    .Bytes(308, "abcde");
    maps.WriteTo(dir / "maps.dat");
    // A record takes 44 bytes, so the one for RIVER.MAP fills 220 to 263 and a cut at 250 falls
    // inside it. DESERT.MAP at 176 is still read, which is why the messages name offset 220.
    WriteFileBytes(dir / "cut.dat", maps.bytes().substr(0, 250));
    WriteFileBytes(dir / "mod.ini", "x=1\n");
    // Differs from the archive's RIVER.MAP only in case and has 5 bytes instead of 2. The row that
    // adds it expects the new size under the archive's spelling.
    WriteFileBytes(dir / "RIVER.map", "river");
    // Taken after the inputs are written and before vpry runs, so that a new.dat or a temporary
    // file left by a refused command shows up as an extra name.
    const std::set<std::string> before = FolderEntryNames(dir.path());

    std::vector<std::string> args;
    // The folder's path is known only at run time, so the table carries a placeholder that is
    // filled in here and in the expected message.
    for (const std::string& arg : c.args)
        args.push_back(WithDir(arg, dir.path().string()));
    const VpryResult result = RunVpry(args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, WithDir(c.err, dir.path().string()));
    if (c.status != 0) {
        EXPECT_EQ(FolderEntryNames(dir.path()), before);
        // The names alone would not show an archive overwritten in place, which matters for the
        // row where NEW is ARCHIVE.
        EXPECT_EQ(ReadFileBytes(dir / "maps.dat"), maps.bytes());
    } else {
        // The offsets in the table follow from 44 bytes per record with the data behind the last
        // one. Adding mod.ini to DATA makes 8 records, so the data starts at 8 * 44 = 352:
        // DESERT.MAP at 352, RIVER.MAP at 355, mod.ini at 357. Adding it in a new folder takes 10
        // records, since NEW needs a record and an end of its own, and the data starts at 440.
        EXPECT_EQ(RunVpry({"list", dir / "new.dat"}).out, c.listed);
    }
}

const std::string kTryHelp = "Try 'vpry --help'.\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, VpryEdit,
    testing::Values(
        EditCase{"add goes into the root folder", {"add", "{dir}/maps.dat", "-o", "{dir}/new.dat", "{dir}/mod.ini"}, 0, "",
                 "4\t357\t\\DATA\tmod.ini\n3\t352\t\\DATA\\MAPS\tDESERT.MAP\n2\t355\t\\DATA\\MAPS\tRIVER.MAP\n"},
        EditCase{"add --to a folder that is made", {"add", "{dir}/maps.dat", "--to", "data/NEW", "-o", "{dir}/new.dat",
                 "{dir}/mod.ini"}, 0, "",
                 "3\t440\t\\DATA\\MAPS\tDESERT.MAP\n2\t443\t\\DATA\\MAPS\tRIVER.MAP\n4\t445\t\\DATA\\NEW\tmod.ini\n"},
        EditCase{"add over a file of that name in another case", {"add", "{dir}/maps.dat", "--to", "DATA/MAPS",
                 "-o", "{dir}/new.dat", "{dir}/RIVER.map"}, 0, "",
                 "3\t308\t\\DATA\\MAPS\tDESERT.MAP\n5\t311\t\\DATA\\MAPS\tRIVER.MAP\n"},
        EditCase{"delete a file", {"delete", "{dir}/maps.dat", "-o", "{dir}/new.dat", "data/maps/desert.map"}, 0, "",
                 "2\t264\t\\DATA\\MAPS\tRIVER.MAP\n"},
        EditCase{"delete a folder", {"delete", "{dir}/maps.dat", "-o", "{dir}/new.dat", "\\DATA\\MAPS"}, 0, "", ""},
        EditCase{"rename moves into another folder", {"rename", "{dir}/maps.dat", "-o", "{dir}/new.dat",
                 "DATA/MAPS/RIVER.MAP", "DATA/RIVER.MAP"}, 0, "",
                 "2\t311\t\\DATA\tRIVER.MAP\n3\t308\t\\DATA\\MAPS\tDESERT.MAP\n"},
        EditCase{"an archive not read whole, forced", {"delete", "--force", "{dir}/cut.dat", "-o", "{dir}/new.dat",
                 "DATA/MAPS/DESERT.MAP"}, 0,
                 "vpry: {dir}/cut.dat: the file ends inside a listing at offset 220: the rest was not read\n", ""},
        EditCase{"a path not in the archive", {"delete", "{dir}/maps.dat", "-o", "{dir}/new.dat", "DATA/MAPS/DESERT.MAP",
                 "DATA/NOPE"}, 1, "vpry: Not in the archive: DATA/NOPE\n", ""},
        EditCase{"a file that cannot be read", {"add", "{dir}/maps.dat", "-o", "{dir}/new.dat", "{dir}/none.ini"}, 1,
                 "vpry: Could not read {dir}/none.ini: No such file or directory\n", ""},
        EditCase{"a name the format cannot hold", {"rename", "{dir}/maps.dat", "-o", "{dir}/new.dat", "DATA/MAPS",
                 "DATA/A:B"}, 1, "vpry: Name holds a colon: DATA/A:B\n", ""},
        EditCase{"TO exists", {"rename", "{dir}/maps.dat", "-o", "{dir}/new.dat", "DATA/MAPS/DESERT.MAP",
                 "DATA/MAPS/river.map"}, 1, "vpry: Exists already in the archive: \\DATA\\MAPS\\RIVER.MAP\n", ""},
        EditCase{"NEW exists", {"delete", "{dir}/maps.dat", "-o", "{dir}/mod.ini", "DATA"}, 1,
                 "vpry: Archive exists already: {dir}/mod.ini\n", ""},
        EditCase{"NEW is ARCHIVE", {"delete", "{dir}/maps.dat", "-o", "{dir}/maps.dat", "DATA"}, 1,
                 "vpry: Archive exists already: {dir}/maps.dat\n", ""},
        EditCase{"an archive not read whole", {"delete", "{dir}/cut.dat", "-o", "{dir}/new.dat", "DATA"}, 1,
                 "vpry: {dir}/cut.dat: the file ends inside a listing at offset 220: the rest was not read\n"
                 "vpry: {dir}/cut.dat: not read whole: nothing written (--force writes what was read)\n", ""},
        EditCase{"no -o", {"delete", "{dir}/maps.dat", "DATA"}, 2, "vpry: delete: needs -o NEW\n" + kTryHelp, ""},
        EditCase{"rename without TO", {"rename", "{dir}/maps.dat", "-o", "{dir}/new.dat", "DATA"}, 2,
                 "vpry: rename: expects ARCHIVE, FROM and TO\n" + kTryHelp, ""},
        EditCase{"add without a PATH", {"add", "{dir}/maps.dat", "-o", "{dir}/new.dat"}, 2,
                 "vpry: add: expects an ARCHIVE and at least one PATH\n" + kTryHelp, ""}));
// clang-format on

}  // namespace
