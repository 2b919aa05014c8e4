// The extraction job on disk, with one worker and with two: what it writes,
// in which order it reports failures, that it never writes outside its
// target, and that it leaves the current directory where it was.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveTree.h"
#include "DiskTree.h"
#include "ExtractionJob.h"
#include "FullDisk.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Opens an archive beside a fresh, empty target folder in the test's folder
// and runs jobs into the target with the parameter's number of workers. The
// texts of every job's failures gather in `texts`, in the order reported.
class ExtractionTest : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { fs::create_directory(target); }

    CArchiveFile& Open(const std::string& bytes)
    {
        WriteFileBytes(dir / "archive.dat", bytes);
        return OpenWritten();
    }
    CArchiveFile& OpenWritten()
    {
        archive = std::make_unique<CArchiveFile>(dir / "archive.dat");
        EXPECT_TRUE(archive->IsOpen());
        return *archive;
    }

    // One job for `selection` into `into`, its failures' texts gathered.
    void Run(const ExtractionSelection& selection, const std::string& into)
    {
        ExtractionJob job(*archive, PlanExtraction(*archive, selection), into);
        job.SetWorkers(GetParam());
        const ExtractionResult result = job.Run();
        EXPECT_FALSE(result.targetUnusable);
        for (const ExtractionFailure& failure : result.failures)
            texts.push_back(FailureText(failure, selection.directoryWording));
    }
    // The folder `name` and its tree, as the folder tree's Extract command asks.
    void Tree(const std::string& name, DirectoryWording wording, const std::string& into = "")
    {
        ExtractionSelection selection;
        selection.folders = {name};
        selection.directoryWording = wording;
        Run(selection, into.empty() ? target : into);
    }
    // The first file named `name`, ignoring ASCII case.
    void File(const std::string& name)
    {
        ExtractionSelection selection;
        selection.files = {name};
        Run(selection, target);
    }

    DiskTree Result() const { return ReadDiskTree(target); }

    // Only the archive and the target may lie in the test's folder.
    void ExpectNothingOutsideTarget() const
    {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(dir.path()))
            names.insert(item.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"archive.dat", "target"}));
    }

    void ExpectCurrentDirectoryUnchanged() const { EXPECT_EQ(fs::current_path(), startedIn); }

    TempDir dir;
    const std::string target = dir / "target";
    const fs::path startedIn = fs::current_path();
    Strings texts;
    std::unique_ptr<CArchiveFile> archive;
};

// Named by the number of workers: Workers/ExtractionTest.Name/2.
INSTANTIATE_TEST_SUITE_P(Workers, ExtractionTest, testing::Values(1u, 2u), testing::PrintToStringParamName());

TEST(IsEntryInFolder, SubstringOfTheLastPathComponent)
{
    const struct {
        const char* path;
        const char* folder;
        bool in;
    } cases[] = {
        {"\\ROOT\\MAPS2", "MAPS2", true}, {"\\ROOT\\MAPS2", "MAPS", true},  {"\\ROOT\\MAPS2", "AP", true},
        {"\\ROOT\\MAPS2", "ROOT", false}, {"\\ROOT\\MAPS2", "maps", false}, {"\\ROOT\\MAPS2", "", true},
        {"\\ROOT\\MAPS2", "\\MAPS", true}, {"\\ROOT\\MAPS2", "T\\M", false}, {"", "", false},
        {"", "X", false},                 {"\\A\\", "", true},             {"\\A\\", "\\", true},
        {"\\A\\", "A", false},
    };
    for (const auto& c : cases) {
        // The entry's folder chain: one folder per backslash of the path.
        std::deque<CArchiveFolder> folders;
        const std::string path = c.path;
        for (std::size_t at = path.find('\\'); at != std::string::npos;) {
            const std::size_t next = path.find('\\', at + 1);
            folders.emplace_back(path.substr(at + 1, next - at - 1), folders.empty() ? nullptr : &folders.back());
            at = next;
        }
        NameStore names;
        const CArchiveEntry entry(folders.empty() ? nullptr : &folders.back(), "F", 0, 0, names);
        ASSERT_EQ(entry.GetPath(), c.path);
        EXPECT_EQ(IsEntryInFolder(entry, c.folder), c.in) << c.path << " / " << c.folder;
    }
}

// The folder a selected name's sub-folders come from: the first of that
// name depth first from the root, compared byte by byte; the folders of a
// root that a later top-level folder replaced are not in the tree.
TEST(FindFolder, TheFirstFolderOfANameDepthFirstComparedExactly)
{
    TempDir dir;
    WriteFileBytes(dir / "archive.dat",
                   BuildArchiveBytes({FolderNode("OLD", {FolderNode("GONE", {})}),
                                FolderNode("R", {FolderNode("A", {FolderNode("X", {FolderNode("B", {})})}),
                                                 FolderNode("B", {}), FolderNode("x", {})})}));
    const CArchiveFile opened(dir / "archive.dat");
    const CArchiveFolder* root = opened.GetRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(opened.FindFolder("R"), root);
    ASSERT_NE(opened.FindFolder("B"), nullptr);
    EXPECT_EQ(opened.FindFolder("B")->GetPath(), "\\R\\A\\X\\B");
    ASSERT_NE(opened.FindFolder("x"), nullptr);
    EXPECT_EQ(opened.FindFolder("x")->m_pParent, root);
    for (const char* none : {"b", "", "GONE", "OLD"})
        EXPECT_EQ(opened.FindFolder(none), nullptr) << none;
}

TEST_P(ExtractionTest, TreeWithFilesSubFoldersAndSimilarNames)
{
    Open(BuildArchiveBytes(
        {FileNode("TOP.TXT", "top"),
         FolderNode("ROOT",
                    {FolderNode("DATA", {FileNode("RULES.INI", "rules"), FolderNode("MAPS", {FileNode("A.MAP", "a")}),
                                         FolderNode("MAPS2", {FileNode("B.MAP", "b"),
                                                              FolderNode("DEEP", {FileNode("C", "")})})}),
                     FileNode("README", "read me")})}));

    Tree("DATA", DirectoryWording::Make);
    ExpectCurrentDirectoryUnchanged();
    EXPECT_TRUE(texts.empty());
    DiskTree expected;
    expected.directories = {"DATA", "DATA/MAPS", "DATA/MAPS2", "DATA/MAPS2/DEEP"};
    // MAPS takes the files of MAPS2 too: the folder test is a substring test.
    expected.files = {{"DATA/RULES.INI", "rules"}, {"DATA/MAPS/A.MAP", "a"},   {"DATA/MAPS/B.MAP", "b"},
                      {"DATA/MAPS2/B.MAP", "b"},   {"DATA/MAPS2/DEEP/C", ""}};
    EXPECT_EQ(Result(), expected);

    // An existing directory is never entered: nothing of it is written.
    fs::remove(target + "/DATA/RULES.INI");
    Tree("DATA", DirectoryWording::Make);
    EXPECT_EQ(texts, std::vector<std::string>{"Could not make directory DATA"});
    EXPECT_FALSE(fs::exists(target + "/DATA/RULES.INI"));
    ExpectCurrentDirectoryUnchanged();

    // Files of the top-level listing belong to no folder.
    texts.clear();
    Tree("ROOT", DirectoryWording::Create);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Result().files.count("ROOT/README"), 1u);
    EXPECT_EQ(Result().files.count("ROOT/DATA/MAPS2/DEEP/C"), 1u);
    EXPECT_EQ(Result().files.count("ROOT/TOP.TXT") + Result().files.count("TOP.TXT"), 0u);
    ExpectCurrentDirectoryUnchanged();
}

TEST_P(ExtractionTest, RepeatedFolderNameTakesTheSubFoldersOfTheFirst)
{
    Open(BuildArchiveBytes({FolderNode(
        "ROOT",
        {FolderNode("A", {FolderNode("S", {FileNode("X.TXT", "x")})}),
         FolderNode("B", {FolderNode("S", {FileNode("Y.TXT", "y"), FolderNode("T", {FileNode("Z", "z")})})})})}));
    Tree("B", DirectoryWording::Create);
    DiskTree expected;
    expected.directories = {"B", "B/S"};
    expected.files = {{"B/S/X.TXT", "x"}, {"B/S/Y.TXT", "y"}};
    EXPECT_EQ(Result(), expected);
    EXPECT_TRUE(texts.empty());
}

TEST_P(ExtractionTest, FolderNamedLikeItsAncestorEnds)
{
    Open(BuildArchiveBytes({FolderNode(
        "ROOT",
        {FolderNode("DATA", {FileNode("F1", "1"),
                             FolderNode("DATA", {FileNode("F2", "2"), FolderNode("SUB", {FileNode("F3")})})})})}));
    Tree("ROOT", DirectoryWording::Create);
    ExpectCurrentDirectoryUnchanged();
    EXPECT_TRUE(texts.empty());
    // The inner DATA is looked up by name and found as the outer one, which
    // is being extracted: its directory and files are written, but the walk
    // does not go round again.
    DiskTree expected;
    expected.directories = {"ROOT", "ROOT/DATA", "ROOT/DATA/DATA"};
    expected.files = {{"ROOT/DATA/F1", "1"}, {"ROOT/DATA/F2", "2"}, {"ROOT/DATA/DATA/F1", "1"},
                      {"ROOT/DATA/DATA/F2", "2"}};
    EXPECT_EQ(Result(), expected);
}

TEST_P(ExtractionTest, SubFoldersOfAFolderFoundTwiceAreVisitedOnce)
{
    // ROOT holds A and B, both holding S; the first S (in A) holds T.
    // B/S is looked up as A/S again: directory and files, no second T.
    Open(BuildArchiveBytes({FolderNode(
        "ROOT", {FolderNode("A", {FolderNode("S", {FileNode("X", "x"), FolderNode("T", {FileNode("Z", "z")})})}),
                 FolderNode("B", {FolderNode("S", {FileNode("Y", "y")})})})}));
    Tree("ROOT", DirectoryWording::Create);
    EXPECT_TRUE(texts.empty());
    DiskTree expected;
    expected.directories = {"ROOT", "ROOT/A", "ROOT/A/S", "ROOT/A/S/T", "ROOT/B", "ROOT/B/S"};
    expected.files = {{"ROOT/A/S/X", "x"}, {"ROOT/A/S/Y", "y"}, {"ROOT/A/S/T/Z", "z"},
                      {"ROOT/B/S/X", "x"}, {"ROOT/B/S/Y", "y"}};
    EXPECT_EQ(Result(), expected);

    // A later extraction is a new walk: S's sub-folders are visited again.
    Tree("B", DirectoryWording::Create);
    EXPECT_EQ(Result().directories.count("B/S/T"), 1u);
    ExpectCurrentDirectoryUnchanged();
}

// Names N0..N(n-1); the first folder of each name, depth first, holds
// folders of all n names, so every order of distinct names is a path when
// each is looked up from the root.
ArchiveNode Crossroads(std::size_t level, std::size_t names)
{
    std::vector<ArchiveNode> subFolders;
    for (std::size_t k = 0; k < names; ++k) {
        const std::string name = "N" + std::to_string(k);
        subFolders.push_back(k == level + 1 ? Crossroads(k, names) : FolderNode(name, {}));
    }
    return FolderNode("N" + std::to_string(level), std::move(subFolders));
}

TEST_P(ExtractionTest, NamesHoldingEachOtherMakeNoMoreDirectoriesThanFolderRecords)
{
    // 8 names nest as deep as the format allows. Visiting sub-folders again
    // on every path of distinct names would make 109,602 directories from
    // these 66 folder records (under 6 KiB of archive).
    const std::size_t names = 8;
    Open(BuildArchiveBytes({FolderNode("ROOT", {Crossroads(0, names)})}));
    std::size_t folderRecords = 0;
    std::vector<const CArchiveFolder*> pending = {archive->GetRootFolder()};
    while (!pending.empty()) {
        const CArchiveFolder* folder = pending.back();
        pending.pop_back();
        ++folderRecords;
        pending.insert(pending.end(), folder->m_subFolders.begin(), folder->m_subFolders.end());
    }
    ASSERT_EQ(folderRecords, names * names + 2);

    Tree("ROOT", DirectoryWording::Create);
    EXPECT_TRUE(texts.empty());
    ExpectCurrentDirectoryUnchanged();
    const DiskTree result = Result();
    // One directory per folder visit: the root's and one per sub-folder.
    EXPECT_EQ(result.directories.size(), folderRecords);
    // The chain of first folders is there whole, each name under each one.
    std::string chain = "ROOT";
    for (std::size_t k = 0; k < names; ++k) {
        chain += "/N" + std::to_string(k);
        EXPECT_EQ(result.directories.count(chain), 1u) << chain;
        for (std::size_t j = 0; j < names && k + 1 < names; ++j)
            EXPECT_EQ(result.directories.count(chain + "/N" + std::to_string(j)), 1u) << chain << " N" << j;
    }
}

TEST_P(ExtractionTest, FileByNameIgnoresAsciiCaseAndTakesTheFirst)
{
    Open(
        BuildArchiveBytes({FolderNode("R", {FolderNode("A", {FileNode("readme.txt", "first")}),
                                            FileNode("README.TXT", "second"), FileNode("\xC9T\xC9.TXT", "accents")})}));
    File("README.TXT");
    File("Nope");
    File("\xE9T\xE9.TXT");  // only ASCII letters compare without case
    File("\xC9t\xC9.txt");
    DiskTree expected;
    expected.files = {{"readme.txt", "first"}, {"\xC3\x89T\xC3\x89.TXT", "accents"}};
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Could not find file Nope.", "Could not find file \xC3\xA9T\xC3\xA9.TXT."}));
}

TEST_P(ExtractionTest, OverwritesFilesAndLinksWithoutWritingThroughThem)
{
    Open(BuildArchiveBytes({FolderNode("R", {FileNode("OLD", "new"), FileNode("LINK", "data"), FileNode("EMPTY")})}));
    WriteFileBytes(target + "/OLD", "old contents");
    WriteFileBytes(dir / "outside.txt", "keep");
#ifndef _WIN32  // there a symbolic link needs a privilege
    fs::create_symlink("../outside.txt", target + "/LINK");
#endif
    for (const char* name : {"OLD", "LINK", "EMPTY"})
        File(name);
    EXPECT_TRUE(texts.empty());
    DiskTree expected;
    expected.files = {{"OLD", "new"}, {"LINK", "data"}, {"EMPTY", ""}};
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(ReadFileBytes(dir / "outside.txt"), "keep");
    fs::remove(dir / "outside.txt");
    ExpectNothingOutsideTarget();
}

TEST_P(ExtractionTest, NamesThatAreNoSinglePathComponentWriteNothing)
{
    Open(BuildArchiveBytes(
        {FolderNode("ROOT", {FileNode(".."), FileNode("../evil", "e"), FileNode("x:y"), FileNode(""), FileNode("."),
                             FileNode("a\\b"), FileNode("ok.txt", "ok"), FolderNode("..", {FileNode("P")}),
                             FolderNode(".", {}), FolderNode("a/b", {}), FolderNode("..\\..", {}),
                             FolderNode("C:x", {}), FolderNode("", {}), FolderNode("GOOD", {FileNode("g", "g")})})}));
    Tree("ROOT", DirectoryWording::Create);
    Tree("../escape", DirectoryWording::Make);
    File("../evil");
    ExpectCurrentDirectoryUnchanged();
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Could not create file ..", "Could not create file ../evil", "Could not create file x:y",
                  "Could not create file ", "Could not create file .", "Could not create file a\\b",
                  "Could not create directory ..", "Could not create directory .", "Could not create directory a/b",
                  "Could not create directory ..\\..", "Could not create directory C:x", "Could not create directory ",
                  "Could not make directory ../escape", "Could not create file ../evil"}));
    DiskTree expected;
    expected.directories = {"ROOT", "ROOT/GOOD"};
    expected.files = {{"ROOT/ok.txt", "ok"}, {"ROOT/GOOD/g", "g"}};
    EXPECT_EQ(Result(), expected);
    ExpectNothingOutsideTarget();
}

TEST_P(ExtractionTest, TruncatedArchiveLeavesNoPartialFileAndKeepsTheOldOne)
{
    Open(ArchiveBuilder()
             .Folder(0, "R", 88)
             .End(44)
             .File(88, "A.TXT", 3, 300)
             .File(132, "CUT", 10, 303)  // only 7 bytes left
             .File(176, "LATE", 1, 5000)
             .File(220, "C.TXT", 2, 303)
             .End(264)
             .Bytes(300, "abcdefghij")
             .bytes());
    WriteFileBytes(target + "/CUT", "precious");
    File("CUT");
    Tree("R", DirectoryWording::Create);
    EXPECT_EQ(texts, (std::vector<std::string>{"Could not read file CUT", "Could not read file CUT",
                                                             "Could not read file LATE"}));
    DiskTree expected;
    expected.directories = {"R"};
    expected.files = {{"CUT", "precious"}, {"R/A.TXT", "abc"}, {"R/C.TXT", "de"}};
    EXPECT_EQ(Result(), expected);
}

TEST_P(ExtractionTest, FailedWriteLeavesNoPartialFileAndGoesOn)
{
    SKIP_ON_WINDOWS("Windows has no file size limit (RLIMIT_FSIZE) to play a full disk");
    const std::string big(100, 'b');
    Open(BuildArchiveBytes({FolderNode(
        "R", {FileNode("NEW", big), FileNode("OLD", big), FileNode("SMALL", "small"), FileNode("DIR", "x")})}));
    WriteFileBytes(target + "/OLD", "old");
    fs::create_directory(target + "/DIR");
    {
        FullDiskAt limit(50);
        for (const char* name : {"NEW", "OLD", "SMALL", "DIR"})
            File(name);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Could not write file NEW", "Could not write file OLD",
                                                             "Could not create file DIR"}));
    DiskTree expected;
    expected.directories = {"DIR"};
    expected.files = {{"OLD", "old"}, {"SMALL", "small"}};
    EXPECT_EQ(Result(), expected);
}

TEST_P(ExtractionTest, HugeEntryIsCopiedWhole)
{
    // A sparse archive holding one entry larger than the whole-file buffer.
    const std::uint32_t size = (70u << 20) + 5;
    const std::uint64_t offset = 4096;
    ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "HUGE", size, offset).End(132).WriteTo(dir / "archive.dat");
    fs::resize_file(dir / "archive.dat", offset + size);
    {
        std::FILE* file = std::fopen((dir / "archive.dat").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        for (const std::uint64_t at : {std::uint64_t(0), std::uint64_t(8u << 20) - 1, std::uint64_t(8u << 20),
                                       std::uint64_t(size) - 1}) {
            std::fseek(file, static_cast<long>(offset + at), SEEK_SET);
            std::fputc(static_cast<int>('A' + at % 26), file);
        }
        std::fclose(file);
    }
    OpenWritten();
    File("HUGE");
    EXPECT_TRUE(texts.empty());
    const std::string copy = ReadFileBytes(target + "/HUGE");
    ASSERT_EQ(copy.size(), size);
    std::string expected(size, '\0');
    for (const std::uint64_t at :
         {std::uint64_t(0), std::uint64_t(8u << 20) - 1, std::uint64_t(8u << 20), std::uint64_t(size) - 1})
        expected[at] = static_cast<char>('A' + at % 26);
    EXPECT_TRUE(copy == expected);
}

TEST_P(ExtractionTest, WritesBelowThePathLengthLimit)
{
    SKIP_ON_WINDOWS("On Windows the current folder cannot lie below the path length limit");
    Open(BuildArchiveBytes({FolderNode("ROOT", {FolderNode("SUB", {FileNode("F", "f")})})}));
    // Deeper than any path the system accepts in one piece: the job is
    // given "." there, and works by handle from it. (The TempDir takes the
    // test back to where it started.)
    fs::current_path(target);
    const std::string step(200, 'd');
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(fs::create_directory(step));
        fs::current_path(step);
    }
    // Too deep to compare paths: a mark left here tells the place again.
    WriteFileBytes("mark", "deep start");
    Tree("ROOT", DirectoryWording::Make, ".");
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(ReadFileBytes("mark"), "deep start");
    EXPECT_EQ(ReadFileBytes("ROOT/SUB/F"), "f");
}

TEST_P(ExtractionTest, ClosedArchiveAndArchiveWithoutRoot)
{
    Open(ArchiveBuilder().File(0, "LOOSE", 1, 88).End(44).Bytes(88, "x").bytes());
    EXPECT_EQ(archive->GetRootFolder(), nullptr);
    Tree("ANY", DirectoryWording::Create);
    File("loose");
    DiskTree expected;
    expected.directories = {"ANY"};
    expected.files = {{"LOOSE", "x"}};
    EXPECT_EQ(Result(), expected);

    // A closed archive has no bytes to give: the file on disk stays.
    archive->Close();
    File("LOOSE");
    EXPECT_EQ(texts, std::vector<std::string>{"Could not read file LOOSE"});
    EXPECT_EQ(Result(), expected);
}

}  // namespace
