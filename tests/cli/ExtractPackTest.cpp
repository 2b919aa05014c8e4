// vpry pack and vpry extract: round trips, refusals that leave nothing
// behind, messages on standard error and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveTree.h"
#include "DiskTree.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace fs = std::filesystem;

namespace {

using Result = VpryResult;

// Makes the missing parent folders first. Folders that are there already are no error, so several
// files can go into the same one.
void MakeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    WriteFileBytes(path.string(), bytes);
}

// A source tree with what an archive can hold at its limits. No folder name
// occurs inside another one: extraction finds a folder's files and
// sub-folders by name, so MAPS would also take the files of a MAPS2.
void MakeSource(const fs::path& root)
{
    MakeFile(root / "README.TXT", "hello\n");
    // A file without data still needs its record and has to come back as an empty file.
    MakeFile(root / "EMPTY", "");
    // The length 4 is passed because the first byte is zero: taken as a C string, the content
    // would be empty.
    MakeFile(root / NativePath("D\xC3\x89J\xC3\x80/\xE2\x82\xAC.BIN"), std::string("\0\x01\xFF\x80", 4));  // DÉJÀ/€.BIN
    // 32 bytes is the longest name pack accepts; the refusal test below uses 33.
    MakeFile(root / std::string(32, 'N') / "x", "thirty-two");
    // No file leads to this folder, so it survives the round trip only if folders are stored for
    // themselves.
    fs::create_directories(root / "EMPTY DIR");
    std::string binary;
    // Gives the values 0 to 250 in a scrambled order that repeats every 251 bytes, so blocks
    // swapped or shifted by a power of two show up in the comparison. The largest product, 199999
    // * 7919, is about 1.58 billion and fits a 32-bit int.
    for (int i = 0; i < 200000; ++i)
        binary += static_cast<char>(i * 7919 % 251);
    MakeFile(root / "DATA" / "MAPS" / "BIG.MAP", binary);
    MakeFile(root / "DATA" / "TILES" / "SMALL.MAP", "s");
    fs::path deep = root;
    // The root counts as level 1, so L2 to L10 bring the tree to the ten levels pack allows. The
    // refusal test goes one level further.
    for (int level = 2; level <= 10; ++level)
        deep /= "L" + std::to_string(level);
    MakeFile(deep / "DEEPEST", "level 10");
}

// A named pipe at `path`; on Windows, which has none, an ordinary file, and
// the case that needs it skips.
void MakeFifo(const fs::path& path)
{
#ifdef _WIN32
    MakeFile(path, "");
#else
    ::mkfifo(path.c_str(), 0600);
#endif
}

// Packs a tree, extracts it and compares the two trees, then checks that the result is repeatable
// and laid out as expected.
TEST(VpryPack, RoundTripGivesBackTheSourceTree)
{
    TempDir dir;
    MakeSource(dir.path() / "src" / "VAULT");
    const Result pack = RunVpry({"pack", dir / "src/VAULT", "-o", dir / "v.dat"});
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.err, "");
    // Nothing but the archive may have appeared: a temporary file left beside it would be a third
    // name.
    EXPECT_EQ(FolderEntryNames(dir.path()), (std::set<std::string>{"src", "v.dat"}));

    fs::create_directory(dir / "out");
    const Result extract = RunVpry({"extract", dir / "v.dat", "-C", dir / "out"});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(extract.err, "");
    // Compared with src and not with src/VAULT, because the packed folder is itself the archive's
    // root folder and extract makes it again inside the target.
    EXPECT_EQ(ReadDiskTree(dir / "out"), ReadDiskTree(dir / "src"));

    // The same tree packs to the same bytes; the list shows reading order.
    ASSERT_EQ(RunVpry({"pack", dir / "src/VAULT/", "-o", dir / "again.dat"}).status, 0);
    // Holds only if nothing that changes between runs, such as a time, gets into the archive. The
    // trailing slash in the second call must not change the root folder's name either.
    EXPECT_EQ(ReadFileBytes(dir / "again.dat"), ReadFileBytes(dir / "v.dat"));
    const Result list = RunVpry({"list", dir / "v.dat"});
    // The tree takes 40 records, end records included, so the data starts at 40 * 44 = 1760, and
    // BIG.MAP comes first there as well as in the list.
    EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "200000\t1760\t\\VAULT\\DATA\\MAPS\tBIG.MAP");

    // The archive gets the modes of any new file, not a private temporary's.
    WriteFileBytes(dir / "plain", "");
    // Comparing with a file made under the same umask avoids tying the test to one fixed mode.
    EXPECT_EQ(fs::status(dir / "v.dat").permissions(), fs::status(dir / "plain").permissions());
}

TEST(VpryPack, ExactExtractionGivesBackATreeWhoseFolderNamesHoldEachOther)
{
    TempDir dir;
    const fs::path root = dir.path() / "src" / "VAULT";
    // The shared tree alone has no folder names that hold each other, so the three files added
    // next create the clash: a second MAPS directly under the root and a MAPS2 beside it.
    MakeSource(root);
    MakeFile(root / "MAPS" / "A.MAP", "a");
    MakeFile(root / "MAPS2" / "B.MAP", "b");
    MakeFile(root / "DATA" / "MAPS" / "C.MAP", "c");
    ASSERT_EQ(RunVpry({"pack", dir / "src/VAULT", "-o", dir / "v.dat"}).status, 0);
    fs::create_directory(dir / "out");
    const Result exact = RunVpry({"extract", "--exact", dir / "v.dat", "-C", dir / "out"});
    EXPECT_EQ(exact.status, 0) << exact.err;
    // Without --exact, MAPS would also receive B.MAP from MAPS2, and the trees would differ.
    EXPECT_EQ(ReadDiskTree(dir / "out"), ReadDiskTree(dir / "src"));

    // A folder by name: the first of that name, as vpry tree shows it.
    fs::create_directory(dir / "maps");
    EXPECT_EQ(RunVpry({"extract", "--exact", "--folder=MAPS", dir / "v.dat", "-C", dir / "maps"}).status, 0);
    DiskTree maps;
    maps.directories = {"MAPS"};
    // Two folders are called MAPS. The one in DATA comes first, so BIG.MAP and C.MAP are expected
    // and A.MAP, from the MAPS under the root, is not.
    maps.files = {{"MAPS/BIG.MAP", ReadFileBytes(dir / "src/VAULT/DATA/MAPS/BIG.MAP")}, {"MAPS/C.MAP", "c"}};
    EXPECT_EQ(ReadDiskTree(dir / "maps"), maps);
    // Exact, a name that is only part of a folder's name is no folder.
    const Result part = RunVpry({"extract", "--exact", "--folder=AP", dir / "v.dat", "-C", dir / "maps"});
    EXPECT_EQ(part.status, 1);
    EXPECT_EQ(part.err, "vpry: AP: not found in archive\n");
}

// Each case adds one unacceptable thing to a source folder that is otherwise fine, and expects
// pack to name it, end with status 1 and leave no file behind.
TEST(VpryPack, RefusesWhatAnArchiveCannotHoldAndLeavesNothing)
{
    // Lengths are counted after conversion to Windows-1252. The row "long in 1252 only" has 31
    // letters and two euro signs, which take one byte each there: 33 bytes, one too many.
    const struct {
        const char* what;
        // Called with the source folder, which by then exists and holds ok.txt.
        std::function<void(const fs::path& src)> make;
        // "{src}" stands for the source folder and may occur twice, once for each of two clashing
        // names, or not at all.
        std::string message;        // the source folder's path follows "src"
        bool windowsToo = true;     // false: Windows cannot make such a tree
    } cases[] = {
        {"long name", [](const fs::path& s) { MakeFile(s / std::string(33, 'n'), ""); },
         "Name longer than 32 bytes in Windows-1252: {src}/" + std::string(33, 'n')},
        {"long in 1252 only", [](const fs::path& s) { MakeFile(s / "sub" / NativePath(std::string(31, 'n') + "\xE2\x82\xAC\xE2\x82\xAC"), ""); },
         "Name longer than 32 bytes in Windows-1252: {src}/sub/" + std::string(31, 'n') + "\xE2\x82\xAC\xE2\x82\xAC"},
        {"backslash", [](const fs::path& s) { MakeFile(s / "a\\b", ""); }, "Name holds a backslash: {src}/a\\b", false},
        {"colon", [](const fs::path& s) { fs::create_directories(s / "C:"); }, "Name holds a colon: {src}/C:", false},
        {"tab", [](const fs::path& s) { MakeFile(s / "a\tb", ""); }, "Name holds a control character: {src}/a\\tb", false},
        {"newline in a folder name", [](const fs::path& s) { fs::create_directories(s / "x\ny"); },
         "Name holds a control character: {src}/x\\ny", false},
        {"not 1252", [](const fs::path& s) { MakeFile(s / NativePath("\xE6\x97\xA5"), "x"); },
         "Name cannot be written in Windows-1252: {src}/\xE6\x97\xA5"},
        {"not UTF-8", [](const fs::path& s) { MakeFile(s / "\xFF", "x"); },
         "Name cannot be written in Windows-1252: {src}/\\377", false},  // not UTF-8: escaped
        // Names Windows would not hold as written: kept out of every archive.
        {"device", [](const fs::path& s) { MakeFile(s / "sub" / "Nul.dat", ""); },
         "Name Windows cannot hold: {src}/sub/Nul.dat", false},
        {"device folder", [](const fs::path& s) { fs::create_directories(s / "com7"); },
         "Name Windows cannot hold: {src}/com7", false},
        {"trailing dot", [](const fs::path& s) { MakeFile(s / "trail.", ""); }, "Name Windows cannot hold: {src}/trail.",
         false},
        {"trailing space", [](const fs::path& s) { MakeFile(s / "trail ", ""); },
         "Name Windows cannot hold: {src}/trail ", false},
        {"question mark", [](const fs::path& s) { MakeFile(s / "why?", ""); }, "Name Windows cannot hold: {src}/why?",
         false},
        {"too deep",
         [](const fs::path& s) {
             fs::path deep = s;
             // Ten folders L below the source folder, which is level 1 itself, make eleven levels,
             // one more than allowed.
             for (int level = 2; level <= 11; ++level)
                 deep /= "L";
             fs::create_directories(deep);
         },
         "Folders nested deeper than 10 levels: {src}/L/L/L/L/L/L/L/L/L/L"},
        // The archive's lookups and Windows cannot tell these apart.
        {"names apart only in case",
         [](const fs::path& s) { MakeFile(s / "D" / "A.TXT", "1"), MakeFile(s / "D" / "B", ""),
                                 MakeFile(s / "D" / "a.txt", "2"); },
         "Names that differ only in case: {src}/D/A.TXT, {src}/D/a.txt", false},
        {"accented names apart only in case",
         [](const fs::path& s) { MakeFile(s / NativePath("\xC3\x89T\xC3\x89"), ""),
                                 fs::create_directories(s / NativePath("\xC3\xA9t\xC3\xA9")); },
         "Names that differ only in case: {src}/\xC3\x89T\xC3\x89, {src}/\xC3\xA9t\xC3\xA9", false},
        {"symlink", [](const fs::path& s) { fs::create_directories(s / "d"), fs::create_symlink("d", s / "link"); },
         "Symbolic link: {src}/link", false},
        {"fifo", [](const fs::path& s) { fs::create_directories(s), MakeFifo(s / "pipe"); },
         "Not a regular file or folder: {src}/pipe", false},
        {"2 GiB",
         [](const fs::path& s) {
             MakeFile(s / "a", "");
             MakeFile(s / "b", "");
             // The files have to exist before they can be resized. Two of 2^30 bytes add up to
             // 2^31 with their data alone, so the limit is reached whatever the records take.
             fs::resize_file(s / "a", 1u << 30);  // sparse
             fs::resize_file(s / "b", 1u << 30);
         },
         "The archive would reach 2 GiB (2^31 bytes), more than the format can address."},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        // Leaves out trees Windows cannot make, as well as those that need a privilege there.
        if (!c.windowsToo)
            continue;
#endif
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path src = dir.path() / "src";
        // Also makes the source folder itself, so that the cases can create links and files
        // directly in it.
        MakeFile(src / "ok.txt", "fine");
        c.make(src);
        std::string expected = c.message;
        // The path after {src} is written with slashes; the message has the
        // system's separators.
        // A second path in the message follows ", ".
        for (std::size_t at = expected.rfind("{src}"); at != std::string::npos; at = expected.rfind("{src}")) {
            // Works from the last "{src}" back to the first. For "{src}/D/A.TXT, {src}/D/a.txt"
            // the second path is filled in first and has no ", " behind it, so it runs to the end.
            // The next pass stops at the ", " and keeps the finished path as rest. A file name
            // holding ", " would be split here.
            const std::size_t end = expected.find(", ", at);
            const std::string rest = end == std::string::npos ? "" : expected.substr(end);
            // The 5 is the length of "{src}". When no ", " follows, end is npos and the count is
            // huge, which substr cuts down to what is left.
            expected = expected.substr(0, at) +
                       Utf8Path(NativePath(Utf8Path(src) + expected.substr(at + 5, end - at - 5)).make_preferred()) +
                       rest;
        }
        const Result pack = RunVpry({"pack", src.string(), "-o", dir / "a.dat"});
        EXPECT_EQ(pack.status, 1);
        EXPECT_EQ(pack.err, "vpry: " + expected + "\n");
        // Neither a.dat nor a temporary file may remain after a refusal.
        EXPECT_EQ(FolderEntryNames(dir.path()), std::set<std::string>{"src"});
    }
}

TEST(VpryPack, ReadsSourceTreesWhosePathsPass260Characters)
{
    TempDir dir;
    fs::path deep = dir.path() / "src";
    std::string expected = "\\src";
    // Nine folders with names of 32 characters below src reach both limits at once, the longest
    // name and ten levels. With separators they add 9 * 33 = 297 characters to the path.
    for (int level = 0; level < 9; ++level) {
        const std::string name = std::string(31, 'd') + std::to_string(level);
        deep /= name;
        expected += "\\" + name;
    }
    MakeFile(deep / "DEEP.TXT", "deep");
    // Guards the test itself: with a shorter path it would pass without trying what it is for.
    ASSERT_GT(Utf8Path(deep / "DEEP.TXT").size(), 300u);
    const Result pack = RunVpry({"pack", dir / "src", "-o", dir / "a.dat"});
    ASSERT_EQ(pack.status, 0) << pack.err;
    const Result list = RunVpry({"list", dir / "a.dat"});
    EXPECT_EQ(list.status, 0) << list.err;
    // Skips the first two columns, size and offset, by searching for the second tab, so that only
    // folder and name are compared.
    EXPECT_EQ(list.out.substr(list.out.find('\t', list.out.find('\t') + 1) + 1), expected + "\tDEEP.TXT\n");
    EXPECT_EQ(RunVpry({"cat", dir / "a.dat", expected + "\\DEEP.TXT"}).out, "deep");
}

TEST(VpryPack, NeverReplacesAnExistingFile)
{
    TempDir dir;
    MakeFile(dir.path() / "src" / "f", "x");
    WriteFileBytes(dir / "a.dat", "precious");
    std::vector<std::string> taken = {"a.dat"};
#ifndef _WIN32  // there a symbolic link needs a privilege
    // A link to nothing counts as missing for a check that follows links, yet its name is taken.
    // Writing through it would create "nowhere", which the comparison of names below would show.
    fs::create_symlink("nowhere", dir / "dangling");
    taken.push_back("dangling");
#endif
    std::set<std::string> names(taken.begin(), taken.end());
    names.insert("src");
    for (const std::string& name : taken) {
        const Result pack = RunVpry({"pack", dir / "src", "-o", dir / name});
        EXPECT_EQ(pack.status, 1);
        EXPECT_EQ(pack.err, "vpry: Archive exists already: " + (dir / name) + "\n");
    }
    // Checked after the loop, so it covers each refused run.
    EXPECT_EQ(ReadFileBytes(dir / "a.dat"), "precious");
    EXPECT_EQ(FolderEntryNames(dir.path()), names);

    const Result missingFolder = RunVpry({"pack", dir / "src", "-o", dir / "no/such/a.dat"});
    EXPECT_EQ(missingFolder.status, 1);
    // Only the start of the message is compared, since the reason behind it is the system's own
    // wording. A result of 0 from rfind with position 0 means that the text begins with it.
    EXPECT_EQ(missingFolder.err.rfind("vpry: Could not write archive " + (dir / "no/such/a.dat") + ": ", 0), 0u);
    const Result notAFolder = RunVpry({"pack", dir / "a.dat", "-o", dir / "b.dat"});
    EXPECT_EQ(notAFolder.err, "vpry: Not a folder: " + (dir / "a.dat") + "\n");
    const Result root = RunVpry({"pack", "/", "-o", dir / "b.dat"});
    // The archive's root folder is named after the last part of the source path, and "/" has none.
    EXPECT_EQ(root.err, "vpry: Name is empty: /\n");
    EXPECT_EQ(FolderEntryNames(dir.path()), names);
}

// Gives each test a freshly packed archive and an empty target folder. MAPS and MAPS2 are there
// because a folder's files are found by name, so the first also takes the files of the second.
class VpryExtract : public testing::Test {
protected:
    void SetUp() override
    {
        MakeFile(dir.path() / "src" / "VAULT" / "README.TXT", "readme");
        MakeFile(dir.path() / "src" / "VAULT" / "DATA" / "MAPS" / "A.MAP", "a");
        MakeFile(dir.path() / "src" / "VAULT" / "DATA" / "MAPS2" / "B.MAP", "b");
        MakeFile(dir.path() / "src" / "VAULT" / "DATA" / NativePath("\xC3\x89T\xC3\x89") / "C.MAP", "c");
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // missing archive.
        ASSERT_EQ(RunVpry({"pack", dir / "src/VAULT", "-o", archive}).status, 0);
        fs::create_directory(target);
    }

    // Must stay above archive and target: members are initialized in the order of their
    // declaration, and both are built from dir.
    TempDir dir;
    const std::string archive = dir / "v.dat";
    const std::string target = dir / "out";
};

TEST_F(VpryExtract, FoldersInOrderThenFilesAndMessagesOnStandardError)
{
    const fs::path before = fs::current_path();
    // The options are mixed on purpose: the file comes first on the command line but is extracted
    // after the folders. MAPS is asked for twice, and the second time its folder is there already.
    const Result result = RunVpry({"extract", archive, "--file", "readme.txt", "--folder", "MAPS", "-C", target,
                                   "--folder", "\xC3\x89T\xC3\x89", "--folder", "MAPS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // One failed folder gives status 1 but does not stop the rest: README.TXT, which comes after
    // it, is expected in the target. The path in the message is relative to the target.
    EXPECT_EQ(result.err, "vpry: Could not create directory MAPS: File exists\n");
    EXPECT_EQ(fs::current_path(), before);
    DiskTree expected;
    expected.directories = {"MAPS", "\xC3\x89T\xC3\x89"};
    // B.MAP lands in MAPS because the name MAPS2 contains MAPS. The file was asked for as
    // readme.txt and is written under the archive's spelling.
    expected.files = {{"MAPS/A.MAP", "a"}, {"MAPS/B.MAP", "b"}, {"\xC3\x89T\xC3\x89/C.MAP", "c"},
                      {"README.TXT", "readme"}};
    EXPECT_EQ(ReadDiskTree(target), expected);

    // Without a selection: the root folder's whole tree.
    fs::remove_all(target);
    // Has to be made again after the removal, since extract refuses a target that does not exist.
    fs::create_directory(target);
    const Result all = RunVpry({"extract", archive, "-C", target});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
    DiskTree whole = ReadDiskTree(dir / "src");
    // Added to the source tree's files, not moved: MAPS2 still gets its own B.MAP.
    whole.files["VAULT/DATA/MAPS/B.MAP"] = "b";  // MAPS takes the files of MAPS2 too
    EXPECT_EQ(ReadDiskTree(target), whole);
}

TEST_F(VpryExtract, FailuresAndUsage)
{
    const Result missingTarget = RunVpry({"extract", archive, "-C", dir / "nowhere"});
    EXPECT_EQ(missingTarget.status, 1);
    EXPECT_EQ(missingTarget.err, "vpry: " + (dir / "nowhere") + ": No such file or directory\n");
    // The missing target must not be made on the way to the error.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    const Result badArchive = RunVpry({"extract", dir / "missing.dat", "-C", target});
    EXPECT_EQ(badArchive.status, 1);
    EXPECT_EQ(badArchive.err, "vpry: " + (dir / "missing.dat") + ": No such file or directory\n");

    // A lone end record is a valid archive without a root folder, so extract has nothing to do and
    // succeeds. A file of zero bytes, by contrast, is no archive.
    ArchiveBuilder().End(0).WriteTo(dir / "empty.dat");
    const Result noRoot = RunVpry({"extract", dir / "empty.dat", "-C", target});
    EXPECT_EQ(noRoot.status, 0);
    EXPECT_EQ(noRoot.err, "");
    EXPECT_TRUE(fs::is_empty(target));

    // Missing, repeated and surplus arguments for both commands. The one --file name cannot be
    // written in Windows-1252, so no name in an archive could match it, and it counts as a usage
    // error.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"extract"},
             {"extract", archive},
             {"extract", archive, "-C"},
             {"extract", archive, "-C", target, "-C", target},
             {"extract", archive, archive, "-C", target},
             {"extract", archive, "-C", target, "--bogus"},
             {"extract", archive, "-C", target, "--file", "\xE6\x97\xA5"},
             {"pack"},
             {"pack", dir / "src"},
             {"pack", dir / "src", "-o"},
             {"pack", dir / "src", dir / "src", "-o", dir / "x.dat"}}) {
        const Result usage = RunVpry(args);
        EXPECT_EQ(usage.status, 2) << args.size();
        // The leading newline makes sure that a line saying what was wrong stands before the hint.
        EXPECT_NE(usage.err.find("\nTry 'vpry --help'.\n"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(fs::exists(dir / "x.dat"));

    const Result help = RunVpry({"--help"});
    // The two spaces before and the one after the name match the command's entry in the help and
    // not the word within a sentence.
    for (const char* command : {"list", "tree", "extract", "pack"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

TEST_F(VpryExtract, FolderNamesThatRepeatEachOtherAreRefusedUnlessAllowed)
{
    // Eighteen folders X, each in its own parent with one file: 324 files from 18.
    std::vector<ArchiveNode> parents;
    // Parents P0 to P17 each hold a folder X with one file, f0 to f17. Looked up by name, each X
    // takes the files of all eighteen, and 18 * 18 = 324.
    for (int i = 0; i < 18; ++i)
        parents.push_back(
            FolderNode("P" + std::to_string(i), {FolderNode("X", {FileNode("f" + std::to_string(i), "x")})}));
    WriteFileBytes(dir / "repeats.dat", BuildArchiveBytes({FolderNode("R", parents)}));

    const Result refused = RunVpry({"extract", dir / "repeats.dat", "-C", target});
    EXPECT_EQ(refused.status, 1);
    // The limit in the message, 288, is 16 times the archive's 18 files, and 324 lies above it.
    EXPECT_EQ(refused.err,
              "vpry: Extracting R would write more than 288 files from an archive of 18 files. Its folder "
              "names repeat each other. Give --allow-repeats to extract it anyway.\n");
    // The refusal has to come before anything is written, not once the limit is reached.
    EXPECT_TRUE(fs::is_empty(target));

    const Result allowed = RunVpry({"extract", dir / "repeats.dat", "-C", target, "--allow-repeats"});
    EXPECT_EQ(allowed.status, 0);
    EXPECT_EQ(allowed.err, "");
    // The file names differ from each other, so none overwrites another and all 324 can be counted
    // on disk.
    EXPECT_EQ(ReadDiskTree(target).files.size(), 324u);
}

}  // namespace
