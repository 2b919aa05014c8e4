// Changing an archive and saving it as a new one: a table of changes on a
// small archive, random changes checked against the same changes made to a
// folder on disk (packed for comparing), an archive laid out by hand whose
// untouched files must come through byte for byte, and the refusals, which
// change and write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveRewriter.h"
#include "ArchiveSource.h"
#include "ArchiveTree.h"
#include "ArchiveWriter.h"
#include "ChangeSet.h"
#include "DiskTree.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using Kind = ArchiveChange::Kind;

namespace {

// What an archive holds: every file as \PATH\NAME=DATA in reading order,
// then every folder of the root's tree as \PATH/.
std::vector<std::string> Held(const std::string& path)
{
    // The archive is opened only for this call and closed again on return, so a caller can remove
    // or rewrite the file at `path` straight afterwards.
    const CArchiveFile archive(path);
    EXPECT_TRUE(archive.GetLoadReport().ReadWhole()) << path;
    const ArchiveSource& reader = *archive.GetSource();
    std::vector<std::string> held;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        // The string gets its full length first, because ReadAt fills the buffer it is given. The
        // data is fetched through the entry's own offset and size, so a wrong offset in a saved
        // archive shows up as wrong text here and not just as a wrong listing.
        std::string data(entry.GetSize(), '\0');
        EXPECT_TRUE(reader.ReadAt(data.data(), data.size(), entry.GetOffset()));
        held.push_back(entry.GetPath() + "\\" + entry.GetName() + "=" + data);
    }
    // The walk keeps its own stack in place of recursion. It starts from the root folder only, so
    // a second top-level folder gets no "/" item although its files are listed above. With no root
    // folder the stack starts empty and only files are returned.
    std::vector<const CArchiveFolder*> folders;
    if (archive.GetRootFolder())
        folders.push_back(archive.GetRootFolder());
    while (!folders.empty()) {
        const CArchiveFolder* folder = folders.back();
        folders.pop_back();
        held.push_back(folder->GetPath() + "/");
        // The subfolders go on the end of the stack and the next folder is taken from the end, so
        // the last subfolder comes out first. Tests that compare without Sorted depend on this
        // order.
        folders.insert(folders.end(), folder->m_subFolders.begin(), folder->m_subFolders.end());
    }
    return held;
}

// Takes a copy, so the caller's list keeps its reading order. Used where two archives must hold
// the same things but may list them in a different order.
std::vector<std::string> Sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

// Short form for the tables. `to` matters to Rename and `sources`, paths on disk, to Add and
// Replace; other kinds leave them at their defaults.
ArchiveChange Change(Kind kind, std::string path, std::string to = "", std::vector<std::string> sources = {})
{
    ArchiveChange change;
    change.kind = kind;
    change.path = std::move(path);
    change.to = std::move(to);
    change.sources = std::move(sources);
    return change;
}

// Gives every test its own small archive and a disk folder to add from. The sources are spelled
// partly in lower case, such as disk/a.txt against A.TXT in the archive, so that matching without
// regard to case is exercised.
class ChangeSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The archive has one top-level folder, ROOT, holding the file A.TXT, the folder SUB with
        // B.TXT in it, and the folder EMPTY. The expected lists and refusal messages below are
        // written against this tree.
        WriteFileBytes(archive, BuildArchiveBytes({FolderNode(
                                    "ROOT", {FileNode("A.TXT", "aaa"), FolderNode("SUB", {FileNode("B.TXT", "bb")}),
                                             FolderNode("EMPTY", {})})}));
        fs::create_directories(dir.path() / "disk/SUB");
        fs::create_directories(dir.path() / "disk/tall/DEEP");
        fs::create_directories(dir.path() / "disk/twins/SUB");
        // On a file system that ignores case this finds the SUB made just before and adds nothing,
        // so twins then holds one folder. The refusal test counts the entries before it relies on
        // both.
        fs::create_directories(dir.path() / "disk/twins/sub");
        WriteFileBytes(dir / "disk/c.txt", "ccc");
        WriteFileBytes(dir / "disk/a.txt", "new a");
        WriteFileBytes(dir / "disk/SUB/b.txt", "new b");
        WriteFileBytes(dir / "disk/SUB/E.TXT", "e");
        WriteFileBytes(dir / "disk/tall/DEEP/D.TXT", "d");
    }

    // Applies `changes` in turn and saves; what the new archive holds.
    std::vector<std::string> Saved(const std::vector<ArchiveChange>& changes)
    {
        // The archive is loaded afresh on each call, so one call's changes do not carry over to
        // the next.
        const CArchiveFile loaded(archive);
        ChangeSet set(loaded);
        for (const ArchiveChange& change : changes) {
            std::string error;
            EXPECT_TRUE(set.Apply(change, error)) << error;
        }
        std::string error;
        // SaveChangedArchive refuses a path that is taken, and an earlier call in the same test
        // leaves its result there. Removing a file that does not exist is no error, so the first
        // call passes too.
        fs::remove(saved);
        EXPECT_TRUE(SaveChangedArchive(set, saved, error)) << error;
        return Sorted(Held(saved));
    }

    // Members are initialised in the order they are declared, and both paths below are built from
    // `dir`, so it has to stay first.
    TempDir dir;
    const std::string archive = dir / "a.dat";
    const std::string saved = dir / "new.dat";
};

// One row of the table: changes applied in turn to the fixture's archive, and what the saved
// archive must then hold.
struct ChangeCase {
    const char* name;
    std::vector<ArchiveChange> changes;
    // The order is by byte value, as Sorted gives it. "/" comes before "\", so "\ROOT\SUB/" stands
    // before "\ROOT\SUB\B.TXT=bb", and capitals come before small letters, so "\ROOT\a.txt=aaa"
    // stands after everything in SUB. A row written in another order fails although the archive is
    // right.
    std::vector<std::string> held;  // sorted
};

// Each row starts again from the fixture's archive. The last row is the one that chains changes:
// c.txt is added to EMPTY, found there as C.TXT and moved to ROOT, and must outlive the deletion
// of EMPTY, which shows that each change works on the result of those before it.
TEST_F(ChangeSetTest, ChangesGiveTheArchiveExpected)
{
    const std::string disk = dir / "disk";
    // clang-format off
    const ChangeCase cases[] = {
        {"nothing changed", {},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
        {"delete a file, any case and separator", {Change(Kind::Delete, "root/a.txt")},
         {"\\ROOT/", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
        {"delete a folder with what it holds", {Change(Kind::Delete, "\\ROOT\\sub")},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/"}},
        {"add a file into folders that are made", {Change(Kind::Add, "\\ROOT\\NEW\\DEEPER", "", {disk + "/c.txt"})},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\NEW/", "\\ROOT\\NEW\\DEEPER/",
          "\\ROOT\\NEW\\DEEPER\\c.txt=ccc", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
        {"adding a name that is there replaces the file, its name kept", {Change(Kind::Add, "ROOT", "", {disk + "/a.txt"})},
         {"\\ROOT/", "\\ROOT\\A.TXT=new a", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
        {"adding a folder tree merges into the folder there", {Change(Kind::Add, "ROOT", "", {disk + "/SUB"})},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=new b",
          "\\ROOT\\SUB\\E.TXT=e"}},
        {"replace a file's data", {Change(Kind::Replace, "\\root\\SUB\\b.TXT", "", {disk + "/c.txt"})},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=ccc"}},
        {"rename a file", {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/Z.TXT")},
         {"\\ROOT/", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb", "\\ROOT\\Z.TXT=aaa"}},
        {"rename in case only", {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/a.txt")},
         {"\\ROOT/", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb", "\\ROOT\\a.txt=aaa"}},
        {"move a folder into another", {Change(Kind::Rename, "ROOT/SUB", "ROOT/EMPTY/MOVED")},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\EMPTY\\MOVED/", "\\ROOT\\EMPTY\\MOVED\\B.TXT=bb"}},
        {"move a file to the top-level listing", {Change(Kind::Rename, "ROOT/A.TXT", "\\A.TXT")},
         {"\\A.TXT=aaa", "\\ROOT/", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
        {"make an empty folder", {Change(Kind::NewFolder, "ROOT/SUB/NEW")},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\EMPTY/", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb",
          "\\ROOT\\SUB\\NEW/"}},
        {"a file added, renamed, then its folder deleted",
         {Change(Kind::Add, "ROOT/EMPTY", "", {disk + "/c.txt"}), Change(Kind::Rename, "ROOT/EMPTY/C.TXT", "ROOT/C.TXT"),
          Change(Kind::Delete, "ROOT/EMPTY")},
         {"\\ROOT/", "\\ROOT\\A.TXT=aaa", "\\ROOT\\C.TXT=ccc", "\\ROOT\\SUB/", "\\ROOT\\SUB\\B.TXT=bb"}},
    };
    // clang-format on
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Saved(c.changes), c.held);
    }
}

// Every row must fail with its exact message and leave the set without a change. The two depth
// rows both reach 11 folders against the limit of 10: ROOT and 1 to 8 make 9, to which the source
// brings tall and DEEP, while ROOT and 1 to 10 make 11 by themselves.
TEST_F(ChangeSetTest, ARefusedChangeChangesAndWritesNothing)
{
    const std::string disk = dir / "disk";
    // One byte more than the 32 a name may have, so the row tests the limit at its edge.
    const std::string tooLong(33, 'N');
    // clang-format off
    const std::pair<ArchiveChange, std::string> cases[] = {
        {Change(Kind::Delete, "ROOT/NOPE"), "Not in the archive: ROOT/NOPE"},
        {Change(Kind::Delete, "\\"), "Not a file or folder: \\"},
        {Change(Kind::Replace, "ROOT/SUB", "", {disk + "/c.txt"}), "Not a file in the archive: ROOT/SUB"},
        {Change(Kind::Replace, "ROOT/A.TXT", "", {disk + "/SUB"}), "Not a file: " + disk + "/SUB"},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/sub"), "Exists already in the archive: \\ROOT\\SUB"},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/NOPE/A.TXT"), "Not in the archive: \\ROOT\\NOPE"},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/A:B"), "Name holds a colon: ROOT/A:B"},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/con.txt"), "Name Windows cannot hold: ROOT/con.txt"},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/" + tooLong), "Name longer than 32 bytes in Windows-1252: ROOT/" + tooLong},
        {Change(Kind::Rename, "ROOT/A.TXT", "ROOT/\xE6\x97\xA5"), "Name cannot be written in Windows-1252: ROOT/\xE6\x97\xA5"},
        {Change(Kind::Rename, "ROOT/SUB", "ROOT/SUB/IN"), "A folder cannot move into itself: ROOT/SUB/IN"},
        {Change(Kind::NewFolder, "ROOT/A.TXT/X"), "Not a folder in the archive: \\ROOT\\A.TXT"},
        {Change(Kind::NewFolder, "ROOT/empty"), "Exists already in the archive: \\ROOT\\EMPTY"},
        {Change(Kind::NewFolder, "\\OTHER"), "The top-level listing holds the folder \\ROOT already; a second would hide it: \\OTHER"},
        {Change(Kind::Add, "OTHER/X", "", {disk + "/c.txt"}), "The top-level listing holds the folder \\ROOT already; a second would hide it: \\OTHER"},
        {Change(Kind::Rename, "ROOT/SUB", "SUB"), "The top-level listing holds the folder \\ROOT already; a second would hide it: SUB"},
        {Change(Kind::Add, "ROOT", "", {disk + "/none"}), "Could not read " + disk + "/none: No such file or directory"},
        {Change(Kind::Add, "ROOT/A.TXT", "", {disk + "/c.txt"}), "Not a folder in the archive: \\ROOT\\A.TXT"},
        {Change(Kind::Add, "ROOT/SUB/B.TXT", "", {disk + "/c.txt"}), "Not a folder in the archive: \\ROOT\\SUB\\B.TXT"},
        {Change(Kind::Add, "ROOT/1/2/3/4/5/6/7/8", "", {disk + "/tall"}), "Folders nested deeper than 10 levels: " + disk + "/tall"},
        {Change(Kind::Add, "ROOT/1/2/3/4/5/6/7/8/9/10", "", {disk + "/c.txt"}), "Folders nested deeper than 10 levels: \\ROOT\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10"},
    };
    // clang-format on
    std::vector<std::pair<ArchiveChange, std::string>> all(std::begin(cases), std::end(cases));
    // SUB and sub side by side on disk (where the file system holds both)
    // are refused as pack refuses them.
    if (FolderEntryNames(dir.path() / "disk/twins").size() == 2)
        all.emplace_back(Change(Kind::Add, "ROOT", "", {disk + "/twins"}),
                         "Names that differ only in case: " + disk + "/twins/SUB, " + disk + "/twins/sub");
    const CArchiveFile loaded(archive);
    // One set serves all the rows. A refused change that left something behind, such as the
    // folders 1 to 8 made on the way to a refusal, would disturb the rows after it and the save at
    // the end.
    ChangeSet set(loaded);
    std::string error;
    for (const auto& [change, message] : all) {
        SCOPED_TRACE(message);
        // Emptied so that a refusal which sets no message cannot pass on text left by the row
        // before.
        error.clear();
        EXPECT_FALSE(set.Apply(change, error));
        EXPECT_EQ(error, message);
        EXPECT_EQ(set.Count(), 0u);
    }
    // A folder where the archive holds a file, and the reverse: the change
    // is refused whole, the files it would have added before too.
    fs::create_directories(dir.path() / "disk/clash/ROOT/A.TXT");
    // Adding clash/ROOT to the top level merges it into the archive's ROOT. 0.TXT is new there and
    // could be added, but the disk folder A.TXT meets the archive's file A.TXT, so 0.TXT must not
    // stay either.
    WriteFileBytes(dir / "disk/clash/ROOT/0.TXT", "0");
    EXPECT_FALSE(set.Apply(Change(Kind::Add, "\\", "", {disk + "/clash/ROOT"}), error));
    EXPECT_EQ(error, "A file of that name is in the archive: \\ROOT\\A.TXT");
    WriteFileBytes(dir / "disk/EMPTY", "");
    // The same for a list of sources: c.txt could be added on its own, but EMPTY is a file on disk
    // and a folder in the archive, and the one clash refuses both sources.
    EXPECT_FALSE(set.Apply(Change(Kind::Add, "ROOT", "", {disk + "/c.txt", disk + "/EMPTY"}), error));
    EXPECT_EQ(error, "A folder of that name is in the archive: \\ROOT\\EMPTY");
    EXPECT_EQ(set.Count(), 0u);

    ASSERT_TRUE(SaveChangedArchive(set, saved, error)) << error;
    // Compared without sorting: saving a set with no changes has to keep the reading order as well
    // as the contents.
    EXPECT_EQ(Held(saved), Held(archive));

    // A new archive is never written over anything, the source least of all.
    const std::string before = ReadFileBytes(archive);
    // `saved` exists by now, from the save just above, and `archive` is the file the set was
    // loaded from. Both must be refused in the same way.
    for (const std::string& taken : {saved, archive}) {
        EXPECT_FALSE(SaveChangedArchive(set, taken, error));
        EXPECT_EQ(error, "Archive exists already: " + taken);
    }
    EXPECT_EQ(ReadFileBytes(archive), before);
}

TEST_F(ChangeSetTest, AnArchiveNotReadWholeIsSavedOnlyWhenForced)
{
    std::string bytes = ReadFileBytes(archive);
    // The hand-laid archive further down shows records 44 bytes apart. The top-level listing here
    // has two, ROOT and the end record, so ROOT's listing starts at 2 * 44 = 88. Names take up to
    // 32 bytes, and the byte after them, at 88 + 32 = 120, is the first record's type.
    bytes[88 + 32] = 7;  // a record of unknown type in ROOT's listing
    WriteFileBytes(archive, bytes);
    // Loaded only after the damaged bytes are on disk, since the load report is what the save goes
    // by.
    const CArchiveFile loaded(archive);
    ASSERT_FALSE(loaded.GetLoadReport().ReadWhole());
    ChangeSet set(loaded);
    std::string error;
    EXPECT_FALSE(SaveChangedArchive(set, saved, error));
    EXPECT_EQ(error, "The archive was not read whole: saving it would keep only what was read.");
    // The refusal has to come before the new file is created, so not even an empty one may be
    // left.
    EXPECT_FALSE(fs::exists(saved));
    // The last argument forces the save. The result must itself read whole, as the record that
    // could not be read is not carried over.
    ASSERT_TRUE(SaveChangedArchive(set, saved, error, true)) << error;
    EXPECT_TRUE(CArchiveFile(saved).GetLoadReport().ReadWhole());
}

TEST_F(ChangeSetTest, UntouchedFilesOfAnArchiveLaidOutByHandComeThroughAsTheyWere)
{
    // Listings and data in no order: a top-level file, a top-level
    // folder before the root, case twins and a repeated name in the root.
    ArchiveBuilder builder;
    // File takes the record's position, name, size and data position; Folder takes the record's
    // position, name and the position of its listing. Records follow each other every 44 bytes, so
    // the three at 0, 44 and 88 are closed by the end record at 132.
    builder.File(0, "TOP.TXT", 3, 300).Folder(44, "OLD", 1500).Folder(88, "ROOT", 1000).End(132);
    builder.File(1000, "a.txt", 2, 2000).File(1044, "A.TXT", 2, 2002).File(1088, "DUP", 1, 2004);
    builder.Folder(1132, "Sub", 1700).File(1176, "DUP", 1, 2005).File(1220, "GONE", 4, 2006).End(1264);
    builder.File(1500, "OLDFILE", 3, 2010).End(1544);
    builder.End(1700);
    // The data run starting at 2000 splits by the sizes given above: a1 at 2000, A2 at 2002, x at
    // 2004, y at 2005, GONE at 2006 and old at 2010. A position changed in a record has to be
    // changed here too.
    builder.Bytes(300, "top").Bytes(2000, "a1A2xyGONEold");
    // Takes the place of the archive SetUp wrote, so nothing of the fixture's ROOT, SUB and EMPTY
    // is left in this test.
    builder.WriteTo(archive);
    WriteFileBytes(dir / "disk/NEW", "n");

    const CArchiveFile loaded(archive);
    ASSERT_TRUE(loaded.GetLoadReport().ReadWhole());
    ChangeSet set(loaded);
    std::string error;
    ASSERT_TRUE(set.Apply(Change(Kind::Delete, "ROOT/GONE"), error)) << error;
    // The path says SUB while the archive's folder is Sub. The new file must land in the folder
    // that is there, with its spelling kept, and not in a second one.
    ASSERT_TRUE(set.Apply(Change(Kind::Add, "ROOT/SUB", "", {dir / "disk/NEW"}), error)) << error;
    ASSERT_TRUE(SaveChangedArchive(set, saved, error)) << error;

    // Not sorted, so the order is checked too: both DUP files come before the file in Sub,
    // although the second DUP's record stood after Sub's in the old listing. OLD shows only
    // through its file, because Held walks the folders of the root alone, and the root is ROOT.
    const std::vector<std::string> expected = {
        "\\TOP.TXT=top", "\\OLD\\OLDFILE=old", "\\ROOT\\a.txt=a1", "\\ROOT\\A.TXT=A2", "\\ROOT\\DUP=x",
        "\\ROOT\\DUP=y", "\\ROOT\\Sub\\NEW=n", "\\ROOT/",          "\\ROOT\\Sub/"};
    EXPECT_EQ(Held(saved), expected);
    EXPECT_EQ(CArchiveFile(saved).GetRootFolder()->GetName(), "ROOT");  // closed again: Windows removes no open file

    // Undone, the archive comes back as it was.
    set.Undo();
    // Two changes were applied, the deletion and the addition, so two steps back reach the archive
    // as loaded.
    set.Undo();
    fs::remove(saved);
    ASSERT_TRUE(SaveChangedArchive(set, saved, error)) << error;
    // Sorted on both sides, so this compares what the archives hold and not the order they list it
    // in.
    EXPECT_EQ(Sorted(Held(saved)), Sorted(Held(archive)));
}

TEST_F(ChangeSetTest, ASaveTellsItsProgressAndCancelledAtAnyReportLeavesNothing)
{
    // Pieces of the archive's own data (two files side by side, one run)
    // and of a file from disk, each over a MiB.
    const std::string big(1536 * 1024, 'x');
    WriteFileBytes(
        archive,
        BuildArchiveBytes({FolderNode("ROOT", {FileNode("ONE", big), FileNode("TWO", big), FileNode("GONE", "g")})}));
    WriteFileBytes(dir / "disk/NEW", big);
    const CArchiveFile loaded(archive);
    ChangeSet set(loaded);
    std::string error;
    ASSERT_TRUE(set.Apply(Change(Kind::Delete, "ROOT/GONE"), error)) << error;
    ASSERT_TRUE(set.Apply(Change(Kind::Add, "ROOT", "", {dir / "disk/NEW"}), error)) << error;

    std::vector<std::uint64_t> written;
    SaveControl control;
    control.progress = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_TRUE(written.empty() || done >= written.back());
        EXPECT_LE(done, total);
        written.push_back(done);
    };
    ASSERT_TRUE(SaveChangedArchive(set, saved, error, false, PlacementCalls::System(), control)) << error;
    ASSERT_GE(written.size(), 5u);
    EXPECT_EQ(written.back(), fs::file_size(saved));
    const std::vector<std::string> whole = Held(saved);
    fs::remove(saved);

    // Cancelled at each report in turn, written unnamed or under a temporary
    // name: the save ends there, and nothing is left in the folder, under
    // the name or beside it.
    PlacementCalls named = PlacementCalls::System();
    named.createUnnamed = [](const std::string&) -> std::FILE* { return nullptr; };
    for (std::size_t stopAt = 0; stopAt < 2 * written.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        const bool unnamed = stopAt < written.size();
        std::atomic<bool> cancel{false};
        std::size_t reports = 0;
        SaveControl stopping;
        stopping.cancel = &cancel;
        const std::size_t at = stopAt % written.size();
        stopping.progress = [&](std::uint64_t, std::uint64_t) {
            if (reports++ == at)
                cancel = true;
        };
        EXPECT_FALSE(
            SaveChangedArchive(set, saved, error, false, unnamed ? PlacementCalls::System() : named, stopping));
        EXPECT_EQ(error, kSaveCancelled);
        EXPECT_EQ(reports, at + 1);
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(Sorted(left), (std::vector<std::string>{"a.dat", "disk"}));
    }
    ASSERT_TRUE(SaveChangedArchive(set, saved, error)) << error;
    EXPECT_EQ(Held(saved), whole);
}

// Random changes made to the archive and the same made to a copy of its
// folder on disk, which pack then turns into the archive expected.
class RandomChanges {
public:
    // The seed fixes the run, so a failing seed can be run again. The standard leaves the method
    // of uniform_int_distribution to each library, so the same seed may give other changes with
    // another one.
    RandomChanges(const TempDir& dir, unsigned seed) : m_dir(dir), m_rng(seed)
    {
        fs::create_directories(m_dir.path() / "mirror/ROOT");
        MakeTree(m_dir.path() / "mirror/ROOT", 1);
    }

    // One random change, to both; false when none was possible.
    void Step(ChangeSet& set)
    {
        const std::vector<fs::path> items = Items();
        // The list holds at least the root, so Pick is never asked to choose from nothing.
        const fs::path item = items[Pick(items.size())];
        const fs::path folder = RandomFolder(item);
        std::string error;
        // Each case changes the archive's set first and then does the same to the mirror. The
        // ASSERTs leave Step when Apply fails, so the mirror is not changed for a change the set
        // refused.
        switch (Pick(5)) {
        case 0:  // delete
            // The root stays, because every later step and both packings start from that folder.
            if (item == Root())
                return;
            ASSERT_TRUE(set.Apply(Change(Kind::Delete, Shown(item)), error)) << error;
            fs::remove_all(item);
            break;
        case 1: {  // rename or move
            // Moving the root, or an item into itself, is a change Apply refuses, so such a draw
            // is dropped and the step does nothing.
            if (item == Root() || IsBelow(folder, item) || Depth(folder) + Height(item) > 8)
                return;
            const fs::path to = folder / ("N" + std::to_string(m_counter++));
            // Only the folder part goes through Shown. The new name is given exactly as the mirror
            // spells it, because the archive keeps a new name as written.
            ASSERT_TRUE(
                set.Apply(Change(Kind::Rename, Shown(item), Shown(folder) + "/" + to.filename().string()), error))
                << error;
            fs::rename(item, to);
            break;
        }
        case 2: {  // add, sometimes over a file that is there, named in another case
            // When a file was drawn, the source takes its name in small letters, such as f3.dat
            // for F3.DAT, and goes into that file's folder, so the addition replaces it. Otherwise
            // a new name is added to the random folder.
            const fs::path source = Source(fs::is_regular_file(item) ? Lower(item.filename().string()) : NewName());
            const fs::path into = fs::is_regular_file(item) ? item.parent_path() : folder;
            ASSERT_TRUE(set.Apply(Change(Kind::Add, Shown(into), "", {source.string()}), error)) << error;
            // A replaced file keeps the archive's spelling, so the mirror is written under the old
            // name. Copying to f3.dat would leave F3.DAT beside it on a disk that tells case
            // apart.
            CopyOver(source, fs::is_regular_file(item) ? item : into / source.filename());
            break;
        }
        case 3:  // replace
            if (!fs::is_regular_file(item))
                return;
            ASSERT_TRUE(set.Apply(Change(Kind::Replace, Shown(item), "", {Source(NewName()).string()}), error))
                << error;
            // Only the data changes: the source has a name of its own, which must appear in
            // neither the archive nor the mirror.
            CopyOver(m_lastSource, item);
            break;
        default: {  // new folder
            // NewName gives folders names like F12.DAT too, so nothing may take an item for a file
            // by its name.
            const fs::path made = folder / NewName();
            ASSERT_TRUE(set.Apply(Change(Kind::NewFolder, Shown(folder) + "\\" + made.filename().string()), error))
                << error;
            fs::create_directory(made);
        }
        }
    }

    fs::path Root() const { return m_dir.path() / "mirror/ROOT"; }

private:
    // Gives 0 to n - 1. `n` must be at least 1, since n - 1 would wrap round for 0.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }
    // Files, folders, moved items and source folders all draw on the one counter, so a new name
    // cannot meet one already used, not even in another case.
    std::string NewName() { return "F" + std::to_string(m_counter++) + ".DAT"; }
    static std::string Lower(std::string name)
    {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    }

    void MakeTree(const fs::path& folder, int level)
    {
        // Makes 0 to 3 files, each 0 to 39 bytes of one repeated letter, so empty files occur as
        // well.
        for (std::size_t i = Pick(4); i > 0; --i)
            WriteFileBytes((folder / NewName()).string(), std::string(Pick(40), static_cast<char>('a' + Pick(26))));
        // Makes 0 to 2 subfolders. The root is level 1 and level 4 makes none, so the first tree
        // is at most four folders deep and leaves room for later moves and additions.
        for (std::size_t i = level < 4 ? Pick(3) : 0; i > 0; --i) {
            const fs::path sub = folder / ("D" + std::to_string(m_counter++));
            fs::create_directory(sub);
            MakeTree(sub, level + 1);
        }
    }

    // Every file and folder of the mirror, the root too.
    std::vector<fs::path> Items() const
    {
        std::vector<fs::path> items = {Root()};
        for (const auto& entry : fs::recursive_directory_iterator(Root()))
            items.push_back(entry.path());
        // The order in which a folder's entries are read is not fixed, and items are drawn by
        // position. Without sorting, one seed could pick different items from run to run.
        std::sort(items.begin(), items.end());
        return items;
    }
    fs::path RandomFolder(const fs::path& avoid)
    {
        std::vector<fs::path> folders;
        for (const fs::path& item : Items()) {
            if (fs::is_directory(item) && !IsBelow(item, avoid) && Depth(item) < 8)
                folders.push_back(item);
        }
        // When `avoid` is the root, every folder lies in it and the list stays empty. The root is
        // given then, so the caller has a folder in any case.
        return folders.empty() ? Root() : folders[Pick(folders.size())];
    }
    // The mirror's copy; removed first, as mingw-w64's copy_file does not
    // overwrite.
    static void CopyOver(const fs::path& source, const fs::path& target)
    {
        fs::remove(target);
        fs::copy_file(source, target);
    }
    // Counts the levels of folders an item brings along: 0 for a file, 1 for an empty folder, 2
    // for a folder that holds an empty folder.
    static std::size_t Height(const fs::path& item)
    {
        std::size_t height = 0;
        if (fs::is_directory(item)) {
            for (const auto& entry : fs::directory_iterator(item))
                height = std::max(height, Height(entry.path()));
            ++height;
        }
        return height;
    }
    static bool IsBelow(const fs::path& item, const fs::path& folder)
    {
        // Compares part by part, so D1 is not taken to hold D10, as it would be by comparing text.
        // An item counts as below itself, because all of the folder's parts are matched then too.
        const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), item.begin(), item.end());
        return end == folder.end();
    }
    std::size_t Depth(const fs::path& item) const
    {
        return static_cast<std::size_t>(
            std::distance(item.lexically_relative(Root()).begin(), item.lexically_relative(Root()).end()));
    }
    // The archive path of a mirror item, in a random case and with random
    // separators.
    std::string Shown(const fs::path& item)
    {
        std::string path = "ROOT";
        if (item != Root()) {
            // The separator is drawn anew for each part, so one path can mix them: D4/F7.DAT in
            // the mirror may come out as root\d4/f7.dat.
            for (const fs::path& part : item.lexically_relative(Root()))
                path += (Pick(2) ? "/" : "\\") + part.string();
        }
        return Pick(2) ? Lower(path) : path;
    }
    fs::path Source(const std::string& name)
    {
        // Every source has a folder to itself, because the small-letter name of one file can be
        // asked for more than once.
        const fs::path folder = m_dir.path() / "sources" / std::to_string(m_counter++);
        fs::create_directories(folder);
        m_lastSource = folder / name;
        // The counter has moved on by now, so the file in folder 12 reads "source 13". No two
        // sources hold the same text, so data that ended up in the wrong file is noticed.
        WriteFileBytes(m_lastSource.string(), "source " + std::to_string(m_counter));
        return m_lastSource;
    }

    // A reference only: the TempDir has to outlive this object.
    const TempDir& m_dir;
    std::mt19937 m_rng;
    int m_counter = 0;
    fs::path m_lastSource;
};

TEST(ChangeSetRandomTest, ChangesMatchTheSameChangesOnDisk)
{
    for (const int steps : {1, 40}) {
        // Thirty seeds with a single change make a failure easy to trace to one kind of change;
        // eight seeds with forty steps test how changes build on each other.
        for (unsigned seed = 1; seed <= (steps == 1 ? 30u : 8u); ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", steps " + std::to_string(steps));
            TempDir dir;
            RandomChanges changes(dir, seed);
            std::string error;
            // Packed before the first step, so the archive and the mirror start out equal.
            ASSERT_TRUE(PackFolder(changes.Root().string(), dir / "a.dat", error)) << error;
            const CArchiveFile archive(dir / "a.dat");
            ChangeSet set(archive);
            for (int i = 0; i < steps; ++i) {
                changes.Step(set);
                // A failed ASSERT inside Step ends only Step. Without this check the loop would go
                // on with a set and a mirror that no longer match.
                if (testing::Test::HasFatalFailure())
                    return;
            }
            // The same mirror, packed again after the steps, gives the archive to expect.
            ASSERT_TRUE(PackFolder(changes.Root().string(), dir / "expected.dat", error)) << error;
            ASSERT_TRUE(SaveChangedArchive(set, dir / "changed.dat", error)) << error;
            EXPECT_EQ(Sorted(Held(dir / "changed.dat")), Sorted(Held(dir / "expected.dat")));

            // Every step undone gives the archive back; redone, the changes.
            const std::size_t applied = set.Count();
            while (set.CanUndo())
                set.Undo();
            ASSERT_TRUE(SaveChangedArchive(set, dir / "undone.dat", error)) << error;
            // Compared with a.dat, which the changes never touch: they are held in the set and
            // written only to new files.
            EXPECT_EQ(Sorted(Held(dir / "undone.dat")), Sorted(Held(dir / "a.dat")));
            while (set.CanRedo())
                set.Redo();
            // Redoing must bring back every change that was undone, no more and no fewer, before
            // the contents are compared once more.
            EXPECT_EQ(set.Count(), applied);
            ASSERT_TRUE(SaveChangedArchive(set, dir / "redone.dat", error)) << error;
            EXPECT_EQ(Sorted(Held(dir / "redone.dat")), Sorted(Held(dir / "expected.dat")));
        }
    }
}

}  // namespace
