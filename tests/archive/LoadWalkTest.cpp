// The load walk: worked examples, damaged archives and random valid ones.
#include <gtest/gtest.h>

#include <random>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "RandomArchive.h"
#include "TestSupport.h"

namespace {

struct Loaded {
    std::vector<std::string> entries;  // "path|name|size|offset"
    std::vector<std::string> folders;  // folder paths, depth first
    std::vector<std::string> messages;
    bool open = false;
};

void CollectFolders(const CArchiveFolder& folder, const std::string& parent, std::vector<std::string>& out)
{
    const std::string path = parent + "\\" + folder.GetName();
    out.push_back(path);
    for (const CArchiveFolder* sub : folder.m_subFolders) {
        EXPECT_EQ(sub->m_pParent, &folder);
        CollectFolders(*sub, path, out);
    }
}

Loaded Load(const std::string& bytes)
{
    TempDir dir;
    WriteFileBytes(dir / "test.dat", bytes);
    MessageRecorder recorder;
    CArchiveFile archive(dir / "test.dat");
    Loaded loaded;
    loaded.open = archive.IsOpen();
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        loaded.entries.push_back(entry.GetPath() + "|" + entry.GetName() + "|" + std::to_string(entry.GetSize()) +
                                 "|" + std::to_string(entry.GetOffset()));
    }
    if (archive.GetRootFolder()) {
        EXPECT_EQ(archive.GetRootFolder()->m_pParent, nullptr);
        CollectFolders(*archive.GetRootFolder(), "", loaded.folders);
    }
    loaded.messages = recorder.messages();
    return loaded;
}

using Strings = std::vector<std::string>;
const std::string kUnknown = "Unknown file type encountered.";

ArchiveBuilder WorkedExample()
{
    return ArchiveBuilder().Folder(0, "DATA", 88).End(44).File(88, "A.TXT", 3, 176).End(132).Bytes(176, "abc");
}

struct WalkCase {
    const char* what;
    std::string bytes;
    Strings entries;
    Strings folders;
    Strings messages;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.what;
}

class LoadWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(LoadWalk, GivesTheEntriesFoldersAndMessagesOfTheWalk)
{
    const WalkCase& c = GetParam();
    const Loaded loaded = Load(c.bytes);
    EXPECT_TRUE(loaded.open);
    EXPECT_EQ(loaded.entries, c.entries);
    EXPECT_EQ(loaded.folders, c.folders);
    EXPECT_EQ(loaded.messages, c.messages);
}

const std::string kLongName(32, 'N');

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadWalk,
    testing::Values(
        WalkCase{"worked example of 179 bytes", WorkedExample().bytes(), {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, {}},
        WalkCase{"reading order is depth first",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "S", 220).File(132, "G", 1, 0).End(176)
                     .File(220, "F", 2, 0).End(264).bytes(),
                 {"\\R\\S|F|2|0", "\\R|G|1|0"}, {"\\R", "\\R\\S"}, {}},
        WalkCase{"only an end record", ArchiveBuilder().End(0).bytes(), {}, {}, {}},
        WalkCase{"a top-level file before the root has an empty path",
                 ArchiveBuilder().File(0, "TOP", 5, 0).Folder(44, "R", 132).End(88).End(132).bytes(),
                 {"|TOP|5|0"}, {"\\R"}, {}},
        WalkCase{"the second top-level folder is the root, the first one's files stay",
                 ArchiveBuilder().Folder(0, "ONE", 132).Folder(44, "TWO", 220).End(88)
                     .File(132, "X", 1, 0).End(176).File(220, "Y", 1, 0).End(264).bytes(),
                 {"\\ONE|X|1|0", "\\TWO|Y|1|0"}, {"\\TWO"}, {}},
        WalkCase{"cut short inside a listing keeps what was read whole",
                 WorkedExample().bytes().substr(0, 88 + 44 + 20), {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, {}},
        WalkCase{"an unknown record is reported once and skipped, also before a folder record",
                 ArchiveBuilder().Record(0, "BAD", 2, 0, 0).Folder(44, "R", 132).End(88)
                     .File(132, "F", 1, 0).End(176).bytes(),
                 {"\\R|F|1|0"}, {"\\R"}, {kUnknown}},
        WalkCase{"a 32-byte name is taken whole; bytes after a zero are not part of the name",
                 ArchiveBuilder().Folder(0, kLongName, 88).End(44).File(88, "A", 0, 0).Bytes(90, "GARBAGE")
                     .End(132).bytes(),
                 {"\\" + kLongName + "|A|0|0"}, {"\\" + kLongName}, {}},
        WalkCase{"ignored fields may hold anything",
                 WorkedExample().Bytes(33, "\x01\x02\x03").Bytes(36, "\xFF\xFF\xFF\xFF").Bytes(44 + 36, "zzzzzzzz")
                     .bytes(),
                 {"\\DATA|A.TXT|3|176"}, {"\\DATA"}, {}},
        WalkCase{"a folder listing beyond the end of the file ends the walk",
                 ArchiveBuilder().Folder(0, "R", 5000).End(44).bytes(), {}, {"\\R"}, {}},
        WalkCase{"a folder listing at 2^31 or beyond ends the walk",
                 ArchiveBuilder().Folder(0, "R", 0x80000000u).End(44).bytes(), {}, {"\\R"}, {}},
        WalkCase{"a folder whose listing is its own record is skipped",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "LOOP", 88).File(132, "F", 1, 0).End(176)
                     .bytes(),
                 {"\\R|F|1|0"}, {"\\R"}, {}},
        WalkCase{"folders sharing one listing: only the first reads it",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "A", 176).Folder(132, "B", 176).End(176 + 0 * 44)
                     .bytes(),
                 {}, {"\\R", "\\R\\A"}, {}},
        WalkCase{"a folder whose listing is the top-level listing is skipped",
                 ArchiveBuilder().Folder(0, "R", 88).End(44).Folder(88, "TOP", 0).File(132, "F", 1, 0).End(176)
                     .bytes(),
                 {"\\R|F|1|0"}, {"\\R"}, {}},
        WalkCase{"a listing that is the tail of another is read whole, more records than the file holds",
                 ArchiveBuilder().Folder(0, "R", 88).End(44)
                     .Folder(88, "X", 220).Folder(132, "Y", 264).End(176)
                     .File(220, "F1", 1, 0).File(264, "F2", 2, 0).End(308)
                     .bytes(),
                 {"\\R\\X|F1|1|0", "\\R\\X|F2|2|0", "\\R\\Y|F2|2|0"}, {"\\R", "\\R\\X", "\\R\\Y"}, {}}));

TEST(LoadWalkBounds, NestingDeeperThanTenLevelsSkipsTheDeeperFolders)
{
    // Eleven nested folders, each listing right behind the previous one.
    ArchiveBuilder builder;
    builder.Folder(0, "L1", 88).End(44);
    std::uint64_t at = 88;
    for (int level = 2; level <= 11; ++level) {
        builder.Folder(at, "L" + std::to_string(level), static_cast<std::uint32_t>(at + 132));
        builder.File(at + 44, "F" + std::to_string(level - 1), 0, 0).End(at + 88);
        at += 132;
    }
    builder.File(at, "DEEP", 0, 0).End(at + 44);
    const Loaded loaded = Load(builder.bytes());
    ASSERT_EQ(loaded.folders.size(), 10u);
    EXPECT_EQ(loaded.folders.back(), "\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10");
    EXPECT_EQ(loaded.entries.size(), 10u);  // F1..F10; DEEP lies in the skipped listing
    EXPECT_TRUE(loaded.messages.empty());
}

// R's listing holds `folders` folder records; the i-th leads into a run of
// `run` folder records at its i-th record. Every record of the run leads
// back to the top-level listing, so it is skipped: reading the listings
// takes about folders * run records and builds almost nothing.
std::string OverlappingRuns(std::uint32_t folders, std::uint32_t run)
{
    ArchiveBuilder builder;
    const std::uint32_t listing = 88;
    const std::uint32_t runStart = listing + (folders + 1) * 44;
    builder.Folder(0, "R", listing).End(44);
    for (std::uint32_t i = 0; i < folders; ++i)
        builder.Folder(listing + i * 44, "F", runStart + i * 44);
    builder.End(listing + folders * 44);
    for (std::uint32_t i = 0; i < run; ++i)
        builder.Folder(runStart + i * 44, "BACK", 0);
    builder.End(runStart + run * 44);
    return builder.bytes();
}

TEST(LoadWalkBounds, TheRecordBoundStopsTheWalkWithOneMessage)
{
    // About 18 million records from a file of 12,000: far more than 64
    // times the file's records, so the least bound of 2^24 records holds.
    TempDir dir;
    WriteFileBytes(dir / "runs.dat", OverlappingRuns(6000, 6000));
    MessageRecorder recorder;
    const CArchiveFile archive(dir / "runs.dat");
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_TRUE(archive.ReadingStopped());
    EXPECT_EQ(recorder.messages(),
              Strings{"Reading stopped after 16777216 records: the archive's directory is damaged."});
    ASSERT_NE(archive.GetRootFolder(), nullptr);
    EXPECT_LT(archive.GetRootFolder()->m_subFolders.size(), 6000u);

    // Within the bound the same layout reads whole and silently.
    const Loaded small = Load(OverlappingRuns(100, 100));
    EXPECT_TRUE(small.messages.empty());
    EXPECT_EQ(small.folders.size(), 101u);
}

TEST(LoadWalkBounds, GarbageEndsPromptlyWhateverItsBytes)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(44 * (1 + rng() % 400), '\0');
        for (auto& b : bytes) {
            const auto r = rng() % 8;
            b = r < 3 ? static_cast<char>(r) : r == 3 ? '\xFF' : static_cast<char>(rng() % 8);
        }
        const Loaded loaded = Load(bytes);
        EXPECT_TRUE(loaded.open);
        // No more records than the walk's bound lets it read.
        EXPECT_LE(loaded.entries.size() + loaded.folders.size() + loaded.messages.size(), 16777216u);
    }
}

TEST(LoadWalkRandom, RandomlyLaidOutValidArchivesReadBackExactly)
{
    std::mt19937 rng(2026);
    for (int round = 0; round < 200; ++round) {
        const RandomArchive archive = MakeRandomArchive(rng);
        Strings entries;
        for (const auto& e : archive.entries)
            entries.push_back(e.path + "|" + e.name + "|" + std::to_string(e.size) + "|" + std::to_string(e.offset));
        const Loaded loaded = Load(archive.bytes);
        ASSERT_EQ(loaded.entries, entries) << "round " << round;
        ASSERT_EQ(loaded.folders, archive.folderPaths) << "round " << round;
        ASSERT_TRUE(loaded.messages.empty());
    }
}

TEST(ArchiveFileOpen, PathsThatCannotBeReadGiveTheOpenMessageAndAClosedArchive)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    for (const std::string& path : {dir / "missing.dat", dir / "folder", std::string()}) {
        MessageRecorder recorder;
        CArchiveFile archive(path);
        EXPECT_FALSE(archive.IsOpen()) << path;
        EXPECT_TRUE(archive.GetArchivePath().empty());
        EXPECT_EQ(archive.GetArchiveName(), "");
        EXPECT_EQ(archive.GetRootFolder(), nullptr);
        EXPECT_TRUE(archive.GetEntries().empty());
        EXPECT_EQ(recorder.messages(), Strings{"Error opening file."});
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

    std::filesystem::current_path(dir.path());
    CArchiveFile relative("Demo.dat");
    EXPECT_EQ(relative.GetArchiveName(), "Demo.dat");
}

}  // namespace
