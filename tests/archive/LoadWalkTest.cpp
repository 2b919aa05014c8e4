// The load walk: worked examples, damaged archives and random valid ones.
#include <gtest/gtest.h>

#include <random>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "RandomArchive.h"
#include "TestSupport.h"

namespace {

// What the tests compare after one load. Entries and folders are flattened to strings, so a
// mismatch prints readable text and the values outlive the archive they came from.
struct Loaded {
    std::vector<std::string> entries;  // "path|name|size|offset"
    std::vector<std::string> folders;  // folder paths, depth first
    std::string damage;                // DamageText of the report
    // Separate from damage: a file full of damage still counts as open, while a path that cannot
    // be opened does not.
    bool open = false;
};

// The report's damage in short: "unknown 2@0, cut 1@968, not an archive";
// empty for an archive read whole.
std::string DamageText(const LoadReport& report)
{
    // Parts are joined in a fixed order, the five damage kinds first and the verdict last, because
    // the cases compare the whole string.
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    const std::pair<const char*, const LoadDamage*> kinds[] = {
        {"unknown", &report.unknownRecords},  {"cut", &report.cutListing},
        {"past end", &report.listingPastEnd}, {"read before", &report.listingReadBefore},
        {"too deep", &report.folderTooDeep},
    };
    // Each kind with damage shows how often it happened and the offset of its first occurrence
    // only: "read before 2@176" is two refusals, the first at byte 176.
    for (const auto& [name, damage] : kinds) {
        if (*damage)
            add(std::string(name) + " " + std::to_string(damage->count) + "@" + std::to_string(damage->firstAt));
    }
    if (report.NotAnArchive())
        add("not an archive");
    // Ties ReadWhole to the details in both directions: it must hold exactly when no damage and no
    // verdict were found. A report of a file that never opened has neither, yet ReadWhole is false
    // for it, so this helper fits opened archives only.
    EXPECT_EQ(report.ReadWhole(), text.empty()) << text;
    return text;
}

// Appends the folder's path before those of its sub-folders, which gives the depth-first order the
// cases expect. Each parent link is checked on the way down; the root's, which must be null, is
// checked by Load.
void CollectFolders(const CArchiveFolder& folder, const std::string& parent, std::vector<std::string>& out)
{
    const std::string path = parent + "\\" + folder.GetName();
    out.push_back(path);
    for (const CArchiveFolder* sub : folder.m_subFolders) {
        EXPECT_EQ(sub->m_pParent, &folder);
        CollectFolders(*sub, path, out);
    }
}

// Takes the bytes through a real file, so opening is exercised along with the walk. It reports
// failed checks through EXPECT and still returns what was loaded.
Loaded Load(const std::string& bytes)
{
    TempDir dir;
    WriteFileBytes(dir / "test.dat", bytes);
    // Declared after dir and so destroyed before it, while the folder of its file still exists.
    CArchiveFile archive(dir / "test.dat");
    Loaded loaded;
    loaded.open = archive.IsOpen();
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        loaded.entries.push_back(entry.GetPath() + "|" + entry.GetName() + "|" + std::to_string(entry.GetSize()) +
                                 "|" + std::to_string(entry.GetOffset()));
    }
    // There is no root when no top-level folder was read. Folders are collected from the root
    // alone, so an earlier top-level folder is missing from the list although its files stay among
    // the entries.
    if (archive.GetRootFolder()) {
        EXPECT_EQ(archive.GetRootFolder()->m_pParent, nullptr);
        CollectFolders(*archive.GetRootFolder(), "", loaded.folders);
    }
    loaded.damage = DamageText(archive.GetLoadReport());
    return loaded;
}

using Strings = std::vector<std::string>;

// The top-level listing fills bytes 0 to 87, DATA's listing 88 to 175, and the three bytes of
// A.TXT start at 176, making 179. A record takes 44 bytes: up to 32 of name, the type byte at 32,
// and an offset at 40, which for a folder says where its listing begins.
ArchiveBuilder WorkedExample()
{
    return ArchiveBuilder().Folder(0, "DATA", 88).End(44).File(88, "A.TXT", 3, 176).End(132).Bytes(176, "abc");
}

// One archive and what its load must give; entries, folders and damage have the same form as in
// Loaded.
struct WalkCase {
    const char* what;
    std::string bytes;
    Strings entries;
    Strings folders;
    std::string damage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WalkCase. Without it a failing case would be shown as a dump of the struct, and the generated
// test names carry only an index.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.what;
}

// A folder's listing is read as soon as its record is met, before the rest of the parent's
// listing, and the expected orders rest on that. With A at 88 and B at 132 both listing at 176, A
// reads the end record there. B then finds 176 read, and so does R when it goes on past B, hence
// "read before 2@176".
class LoadWalk : public testing::TestWithParam<WalkCase> {};

// Damage is compared along with the model, since a case must show both what is kept and what is
// reported. In the cut example 152 bytes remain, so the record at 132 has 20 of its 44 bytes:
// A.TXT, read before it, stays, and the report says "cut 1@132".
TEST_P(LoadWalk, GivesTheEntriesFoldersAndReportOfTheWalk)
{
    const WalkCase& c = GetParam();
    const Loaded loaded = Load(c.bytes);
    // Holds for the empty file and the text file too: contents that are no archive are told by the
    // report, not by a failed open.
    EXPECT_TRUE(loaded.open);
    EXPECT_EQ(loaded.entries, c.entries);
    EXPECT_EQ(loaded.folders, c.folders);
    EXPECT_EQ(loaded.damage, c.damage);
}

// Fills the name field to its last byte, leaving no room for a closing zero, so a reader that
// looked for one would run on into the type byte.
const std::string kLongName(32, 'N');

// A text file of 1,000 bytes: every record's type byte is a letter.
std::string TextFile()
{
    // 1,000 bytes are 22 whole records and 32 bytes over, which is where the case's "unknown 22@0,
    // cut 1@968" comes from.
    std::string text;
    while (text.size() < 1000)
        text += "[Settings]\nLanguage=English\nWindowed=1\n";
    return text.substr(0, 1000);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadWalk,
    testing::Values(
        WalkCase{"worked example of 179 bytes", WorkedExample().bytes(), {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, ""},
        WalkCase{"reading order is depth first",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "S", 220).File(132, "G", 1, 0).End(176)
                     .File(220, "F", 2, 0).End(264).bytes(),
                 {"\\R\\S|F|2|0", "\\R|G|1|0"}, {"\\R", "\\R\\S"}, ""},
        WalkCase{"only an end record", ArchiveBuilder().End(0).bytes(), {}, {}, ""},
        WalkCase{"a top-level file before the root has an empty path",
                 ArchiveBuilder().File(0, "TOP", 5, 0).Folder(44, "R", 132).End(88).End(132).bytes(),
                 {"|TOP|5|0"}, {"\\R"}, ""},
        WalkCase{"the second top-level folder is the root, the first one's files stay",
                 ArchiveBuilder().Folder(0, "ONE", 132).Folder(44, "TWO", 220).End(88)
                     .File(132, "X", 1, 0).End(176).File(220, "Y", 1, 0).End(264).bytes(),
                 {"\\ONE|X|1|0", "\\TWO|Y|1|0"}, {"\\TWO"}, ""},
        WalkCase{"cut short inside a listing keeps what was read whole",
                 WorkedExample().bytes().substr(0, 88 + 44 + 20), {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, "cut 1@132"},
        WalkCase{"an unknown record is reported and skipped, also before a folder record",
                 ArchiveBuilder().Record(0, "BAD", 2, 0, 0).Folder(44, "R", 132).End(88)
                     .File(132, "F", 1, 0).End(176).Record(220, "BAD", 7, 0, 0).bytes(),
                 {"\\R|F|1|0"}, {"\\R"}, "unknown 1@0"},
        WalkCase{"a 32-byte name is taken whole; bytes after a zero are not part of the name",
                 ArchiveBuilder().Folder(0, kLongName, 88).End(44).File(88, "A", 0, 0).Bytes(90, "GARBAGE")
                     .End(132).bytes(),
                 {"\\" + kLongName + "|A|0|0"}, {"\\" + kLongName}, ""},
        WalkCase{"ignored fields may hold anything",
                 WorkedExample().Bytes(33, "\x01\x02\x03").Bytes(36, "\xFF\xFF\xFF\xFF").Bytes(44 + 36, "zzzzzzzz")
                     .bytes(),
                 {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, ""},
        WalkCase{"a folder listing beyond the end of the file ends the walk",
                 ArchiveBuilder().Folder(0, "R", 5000).End(44).bytes(), {}, {"\\R"}, "past end 1@5000"},
        WalkCase{"a folder listing at 2^31 or beyond ends the walk",
                 ArchiveBuilder().Folder(0, "R", 0x80000000u).End(44).bytes(), {}, {"\\R"}, "past end 1@2147483648"},
        WalkCase{"a listing that runs to the end of the file without its end record",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).File(88, "F", 1, 0).bytes(),
                 {"\\R|F|1|0"}, {"\\R"}, "cut 1@132"},
        WalkCase{"a folder whose listing is its own record stays empty",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "LOOP", 88).File(132, "F", 1, 0).End(176)
                     .bytes(),
                 {"\\R|F|1|0"}, {"\\R", "\\R\\LOOP"}, "read before 1@88"},
        WalkCase{"folders sharing one listing: only the first reads it, and the parent's end was read by it",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "A", 176).Folder(132, "B", 176).End(176)
                     .bytes(),
                 {}, {"\\R", "\\R\\A", "\\R\\B"}, "read before 2@176"},
        WalkCase{"a folder whose listing is the top-level listing stays empty",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "TOP", 0).File(132, "F", 1, 0).End(176)
                     .bytes(),
                 {"\\R|F|1|0"}, {"\\R", "\\R\\TOP"}, "read before 1@0"},
        WalkCase{"a listing that starts inside another is not read again",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "X", 220).Folder(132, "Y", 264).End(176)
                     .File(220, "F1", 1, 0).File(264, "F2", 2, 0).End(308)
                     .bytes(),
                 {"\\R\\X|F1|1|0", "\\R\\X|F2|2|0"}, {"\\R", "\\R\\X", "\\R\\Y"}, "read before 1@264"},
        WalkCase{"a listing that runs into one read before ends there",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "Y", 264).Folder(132, "X", 220).End(176)
                     .File(220, "F1", 1, 0).File(264, "F2", 2, 0).End(308)
                     .bytes(),
                 {"\\R\\Y|F2|2|0", "\\R\\X|F1|1|0"}, {"\\R", "\\R\\Y", "\\R\\X"}, "read before 1@264"},
        WalkCase{"a listing that starts inside a record read before",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "X", 100).End(132).bytes(),
                 {}, {"\\R", "\\R\\X"}, "read before 1@100"},
        WalkCase{"a text file is not an archive",
                 TextFile(), {}, {}, "unknown 22@0, cut 1@968, not an archive"},
        WalkCase{"an empty file is not an archive", "", {}, {}, "cut 1@0, not an archive"},
        WalkCase{"more unknown records than valid ones is not an archive",
                 ArchiveBuilder().Record(0, "A", 2, 0, 0).Record(44, "B", 3, 0, 0).End(88).bytes(),
                 {}, {}, "unknown 2@0, not an archive"}));
// clang-format on

TEST(LoadWalkBounds, NestingDeeperThanTenLevelsSkipsTheDeeperFolders)
{
    // Eleven nested folders, each listing right behind the previous one.
    ArchiveBuilder builder;
    // L1 is the root and counts as the first level, so L10 is the deepest folder kept.
    builder.Folder(0, "L1", 88).End(44);
    std::uint64_t at = 88;
    for (int level = 2; level <= 11; ++level) {
        // This record lies in the listing of the level above. That listing has three records, 132
        // bytes, so the new folder's own listing starts right behind it: L2 is at 88, L3 at 220,
        // and L11 at 88 + 9 * 132 = 1276.
        builder.Folder(at, "L" + std::to_string(level), static_cast<std::uint32_t>(at + 132));
        builder.File(at + 44, "F" + std::to_string(level - 1), 0, 0).End(at + 88);
        at += 132;
    }
    // The loop leaves `at` at 1408, the listing L11 points to.
    builder.File(at, "DEEP", 0, 0).End(at + 44);
    const Loaded loaded = Load(builder.bytes());
    // An ASSERT, because back() below must not be called on an empty vector.
    ASSERT_EQ(loaded.folders.size(), 10u);
    EXPECT_EQ(loaded.folders.back(), "\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10");
    // F10 stands behind L11's record in the same listing, so its presence shows that skipping a
    // folder does not end the listing around it.
    EXPECT_EQ(loaded.entries.size(), 10u);  // F1..F10; DEEP lies in the skipped listing
    EXPECT_EQ(loaded.damage, "too deep 1@1276");  // L11's record
}

// R's listing holds `folders` folder records; the i-th leads into a run of
// `run` folder records at its i-th record. Every record of the run leads
// back to the top-level listing. Read without care, that is folders * run
// records and as many folders from a file of folders + run records.
std::string OverlappingRuns(std::uint32_t folders, std::uint32_t run)
{
    ArchiveBuilder builder;
    const std::uint32_t listing = 88;
    // The extra record is the end of R's listing. For 6,000 folders the run starts at 88 + 6001 *
    // 44 = 264132.
    const std::uint32_t runStart = listing + (folders + 1) * 44;
    builder.Folder(0, "R", listing).End(44);
    // Keep `folders` at most run + 1, or the last of these would point behind the run's end record
    // and the archive would show other damage than overlap.
    for (std::uint32_t i = 0; i < folders; ++i)
        builder.Folder(listing + i * 44, "F", runStart + i * 44);
    builder.End(listing + folders * 44);
    for (std::uint32_t i = 0; i < run; ++i)
        builder.Folder(runStart + i * 44, "BACK", 0);
    builder.End(runStart + run * 44);
    return builder.bytes();
}

// The size makes the cost visible: a walk that followed each reference again would take millions
// of steps here, while reading every record once takes 12,004.
TEST(LoadWalkBounds, OverlappingListingsAreReadOnceAndTheModelStaysWithinTheFile)
{
    TempDir dir;
    const std::string bytes = OverlappingRuns(6000, 6000);
    WriteFileBytes(dir / "runs.dat", bytes);
    const CArchiveFile archive(dir / "runs.dat");
    EXPECT_TRUE(archive.IsOpen());
    const LoadReport& report = archive.GetLoadReport();
    // The first F reads the whole run: one BACK folder per record, each
    // ending at the top-level listing; every later F starts inside the run.
    EXPECT_EQ(report.listingReadBefore.count, 6000u + 5999u);
    // The first refusal comes from the first BACK, which points at the top-level listing at 0.
    EXPECT_EQ(report.listingReadBefore.firstAt, 0u);
    // Two top-level records, 6,000 F and their end, 6,000 BACK and their end: 12,004, each counted
    // once although many listings lead to them.
    EXPECT_EQ(report.validRecords, bytes.size() / 44);
    ASSERT_NE(archive.GetRootFolder(), nullptr);
    // A refused listing leaves its folder in the model, only empty, so the sub-folder counts stay
    // full.
    EXPECT_EQ(archive.GetRootFolder()->m_subFolders.size(), 6000u);
    EXPECT_EQ(archive.GetRootFolder()->m_subFolders[0]->m_subFolders.size(), 6000u);
    EXPECT_TRUE(archive.GetRootFolder()->m_subFolders[1]->m_subFolders.empty());
}

// Checks bounds rather than exact results, since nothing states what random bytes should load as.
// The fixed seed gives the same 50 files on each run.
TEST(LoadWalkBounds, GarbageEndsPromptlyWithinTheFilesRecordsWhateverItsBytes)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        // One to 400 whole records and up to 43 bytes over, so many files end inside a record.
        std::string bytes(44 * (1 + rng() % 400) + rng() % 44, '\0');
        for (auto& b : bytes) {
            // Half the bytes are drawn from 0 to 7, three in eight from 0 to 2 and one in eight is
            // 0xFF. Small values make plausible records far more frequent than evenly spread bytes
            // would.
            const auto r = rng() % 8;
            b = r < 3 ? static_cast<char>(r) : r == 3 ? '\xFF' : static_cast<char>(rng() % 8);
        }
        const Loaded loaded = Load(bytes);
        EXPECT_TRUE(loaded.open);
        // No byte is read twice: no more entries and folders than records.
        EXPECT_LE(loaded.entries.size() + loaded.folders.size(), bytes.size() / 44);
    }
}

// The generator returns the expected entries and folder paths with the bytes, so the walk is
// checked against a model it had no part in building.
TEST(LoadWalkRandom, RandomlyLaidOutValidArchivesReadBackExactly)
{
    // One generator runs through all rounds, so a failing round can be repeated only by running
    // those before it as well.
    std::mt19937 rng(2026);
    for (int round = 0; round < 200; ++round) {
        const RandomArchive archive = MakeRandomArchive(rng);
        Strings entries;
        for (const auto& e : archive.entries)
            entries.push_back(e.path + "|" + e.name + "|" + std::to_string(e.size) + "|" + std::to_string(e.offset));
        const Loaded loaded = Load(archive.bytes);
        // ASSERT stops at the first bad round, whose number is then enough to find it again. The
        // empty damage text below also means that ReadWhole held.
        ASSERT_EQ(loaded.entries, entries) << "round " << round;
        ASSERT_EQ(loaded.folders, archive.folderPaths) << "round " << round;
        ASSERT_EQ(loaded.damage, "") << "round " << round;
    }
}

// A failed open must leave the same empty state as a closed archive, with the reason in the report
// alone.
TEST(ArchiveFileOpen, PathsThatCannotBeReadGiveTheSystemsReasonAndAClosedArchive)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    const std::string notFound = std::make_error_code(std::errc::no_such_file_or_directory).message();
    const std::string isDirectory = std::make_error_code(std::errc::is_a_directory).message();
    // The empty path is expected to give the same reason as a missing file.
    for (const auto& [path, reason] : {std::pair{dir / "missing.dat", notFound}, std::pair{dir / "folder", isDirectory},
                                       std::pair{std::string(), notFound}}) {
        CArchiveFile archive(path);
        EXPECT_FALSE(archive.IsOpen()) << path;
        EXPECT_TRUE(archive.GetArchivePath().empty());
        EXPECT_EQ(archive.GetArchiveName(), "");
        EXPECT_EQ(archive.GetRootFolder(), nullptr);
        EXPECT_TRUE(archive.GetEntries().empty());
        // NotAnArchive is a verdict on contents that were read, so it stays false here although
        // ReadWhole is false too. Telling the two failures apart takes `opened`.
        EXPECT_FALSE(archive.GetLoadReport().opened);
        EXPECT_FALSE(archive.GetLoadReport().ReadWhole());
        EXPECT_FALSE(archive.GetLoadReport().NotAnArchive());
        EXPECT_EQ(archive.GetLoadReport().openError, reason) << path;
    }
}

TEST(ArchiveFileOpen, ArchiveNameIsThePartAfterTheLastSeparatorAndCloseIsIdempotent)
{
    TempDir dir;
    WriteFileBytes(dir / "Demo.dat", ArchiveBuilder().End(0).bytes());
    CArchiveFile archive(dir / "Demo.dat");
    EXPECT_EQ(archive.GetArchiveName(), "Demo.dat");
    archive.Close();
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_EQ(archive.GetArchiveName(), "");
    archive.Close();  // nothing happens; the destructor closes nothing twice either

    // A bare file name has no separator, so all of it is the archive's name. The working folder is
    // changed so that the relative path finds the file.
    std::filesystem::current_path(dir.path());
    CArchiveFile relative("Demo.dat");
    EXPECT_EQ(relative.GetArchiveName(), "Demo.dat");
}

}  // namespace
