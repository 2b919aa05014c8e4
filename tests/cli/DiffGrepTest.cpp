// vpry diff and vpry grep: output, exit status, trouble.
#include <gtest/gtest.h>

#include "ArchiveBuilder.h"
#include "ArchiveTree.h"
#include "TestSupport.h"
#include "VpryRun.h"

namespace {

TEST(VpryDiff, TableOfCases)
{
    struct Case {
        const char* name;
        std::vector<ArchiveNode> oldTop, newTop;
        std::string expected;  // the output; empty: the same
    };
    const std::string big(200 * 1024, 'x');
    std::string bigChangedAtEnd = big;
    bigChangedAtEnd.back() = 'y';
    // clang-format off
    const Case cases[] = {
        {"added, removed and changed, sorted by path",
         {FolderNode("R", {FileNode("B.TXT", "b"), FileNode("C.TXT", "c"), FolderNode("S", {FileNode("A", "1")})})},
         {FolderNode("R", {FolderNode("S", {FileNode("A", "2"), FileNode("N", "")}), FileNode("B.TXT", "b"), FileNode("A.TXT", "a")})},
         "A R/A.TXT\nD R/C.TXT\nM R/S/A\nA R/S/N\n"},
        {"the same bytes at another offset are the same",
         {FolderNode("R", {FileNode("A", "alpha"), FileNode("B", "beta")})},
         {FolderNode("R", {FileNode("B", "beta"), FileNode("A", "alpha")})},
         ""},
        {"same size, other bytes past the first piece read",
         {FolderNode("R", {FileNode("BIG", big)})},
         {FolderNode("R", {FileNode("BIG", bigChangedAtEnd)})},
         "M R/BIG\n"},
        {"names differing in case are two files",
         {FolderNode("R", {FileNode("a.txt", "1"), FileNode("A.TXT", "2")})},
         {FolderNode("R", {FileNode("A.TXT", "2"), FileNode("a.TXT", "1")})},
         "A R/a.TXT\nD R/a.txt\n"},
        {"a path twice pairs in order",
         {FolderNode("R", {FileNode("D", "1"), FileNode("D", "2")})},
         {FolderNode("R", {FileNode("D", "1"), FileNode("D", "3"), FileNode("D", "4")})},
         "M R/D\nA R/D\n"},
        {"a folder's files and its sub-folders' files interleave in byte order",
         {FolderNode("R", {FileNode("T", "t"), FileNode("0", "z"), FolderNode("S", {FileNode("A", "1")})})},
         {FolderNode("R", {})},
         "D R/0\nD R/S/A\nD R/T\n"},
        {"empty archives", {}, {}, ""},
        {"everything added to an empty archive", {}, {FolderNode("R", {FileNode("\x80.TXT", "e")})}, "A R/\xE2\x82\xAC.TXT\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        TempDir dir;
        WriteFileBytes(dir / "old.dat", BuildArchiveBytes(c.oldTop));
        WriteFileBytes(dir / "new.dat", BuildArchiveBytes(c.newTop));
        const VpryResult result = RunVpry({"diff", dir / "old.dat", dir / "new.dat"});
        EXPECT_EQ(result.out, c.expected) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
        EXPECT_EQ(result.status, c.expected.empty() ? 0 : 1) << c.name;
    }
}

TEST(VpryDiff, JsonAndTrouble)
{
    TempDir dir;
    // The quote in the name has to be escaped in JSON but is printed as it is in error messages.
    WriteFileBytes(dir / "old.dat", BuildArchiveBytes({FolderNode("R", {FileNode("A\"B", "1")})}));
    WriteFileBytes(dir / "new.dat", BuildArchiveBytes({FolderNode("R", {})}));
    const VpryResult json = RunVpry({"diff", "--json", dir / "old.dat", dir / "new.dat"});
    EXPECT_EQ(json.out, "{\"change\":\"D\",\"path\":\"R/A\\\"B\"}\n");
    EXPECT_EQ(json.status, 1);

    // The new archive says its file's bytes lie past its end.
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "A\"B", 1, 5000).End(132).WriteTo(dir / "cut.dat");
    // Both archives give this file a size of 1, so the sizes cannot settle it and the data must be
    // read. That fails at 5000, and the answer is trouble, not a change.
    const VpryResult cut = RunVpry({"diff", dir / "old.dat", dir / "cut.dat"});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "vpry: " + dir / "cut.dat" + ": R/A\"B: the archive ends inside the file's data\n");

    const VpryResult missing = RunVpry({"diff", dir / "old.dat", dir / "none.dat"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("vpry: " + dir / "none.dat" + ": ", 0), 0u) << missing.err;
    // A missing operand is a usage error, which shares status 2 with trouble.
    EXPECT_EQ(RunVpry({"diff", dir / "old.dat"}).status, 2);
}

TEST(VpryGrep, LinesFilesAndStatus)
{
    TempDir dir;
    // A line longer than grep's piece, and a match on its far end.
    const std::string longLine = std::string(1500 * 1024, 'l') + "Vault\n";
    // DATA.BIN is built with an explicit length of 7 because its first byte is zero and a plain
    // literal would end there. The README lines end in CR LF, and the expected output has no CR.
    WriteFileBytes(
        dir / "a.dat",
        BuildArchiveBytes({FolderNode(
            "R", {FileNode("README.TXT", "one\r\nthe Vault opens\r\nthree vault\r\n"),
                  FolderNode("TXT", {FileNode("CAF\xC9.TXT", "caf\xC9 au lait\n"),   // Windows-1252
                                     FileNode("UTF.TXT", "x\ny\ncaf\xC3\xA9 noir"),  // UTF-8, no last line feed
                                     FileNode("LONG.TXT", "a\n" + longLine)}),
                  FileNode("DATA.BIN", std::string("\0\1vault", 7))})}));
    const std::string archive = dir / "a.dat";
    // The err text is not part of a case, since it is only printed to explain a wrong status. A
    // search that finds nothing gives 1, while an unknown PATH or an empty pattern gives 2.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {"case kept", {"grep", "Vault", archive}, 0,
         "R/README.TXT:2:the Vault opens\nR/TXT/LONG.TXT:2:" + longLine.substr(0, longLine.size() - 1) + "\n"},
        {"ignoring case, binary", {"grep", "-i", "VAULT", archive, "r/readme.txt", "R/DATA.BIN"}, 0,
         "R/README.TXT:2:the Vault opens\nR/README.TXT:3:three vault\nBinary file R/DATA.BIN matches\n"},
        {"both encodings, ignoring case of accents", {"grep", "-i", "CAF\xC3\x89", archive, "R\\TXT"}, 0,
         "R/TXT/CAF\xC3\x89.TXT:1:caf\xC3\x89 au lait\nR/TXT/UTF.TXT:3:caf\xC3\xA9 noir\n"},
        {"names only", {"grep", "-l", "-i", "vault", archive}, 0, "R/README.TXT\nR/TXT/LONG.TXT\nR/DATA.BIN\n"},
        {"not found", {"grep", "nowhere", archive}, 1, ""},
        {"a PATH not in the archive", {"grep", "x", archive, "R/NONE"}, 2, ""},
        {"no pattern", {"grep", "", archive}, 2, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The UTF-8 pattern finds the accented letter both as the single byte C9 and as the UTF-8
        // pair C3 A9, and the output is UTF-8 for both files. A PATH may name a folder, with a
        // backslash too, to search the files in it, and r/readme.txt is printed in the archive's
        // own spelling. With -l a binary file is listed by its path like the others.
        const VpryResult result = RunVpry(c.args);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.name;
    }
}

}  // namespace
