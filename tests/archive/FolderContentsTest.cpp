// What a folder shows for a name: the sub-folders of every folder whose name
// contains it (a qualifying folder hiding those below it), then every file
// whose folder path ends in a component containing it.
#include <gtest/gtest.h>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "FolderContents.h"
#include "TestSupport.h"

namespace {

// \DATA: MAPS (DEEP, a.map), MAPS2 (OLD, b.map), DATA (c.txt); TOP.TXT at the top.
std::string SmallArchive()
{
    ArchiveBuilder builder;
    builder.File(0, "TOP.TXT", 0, 0).Folder(44, "DATA", 132).End(88);
    builder.Folder(132, "MAPS", 308).Folder(176, "MAPS2", 440).Folder(220, "DATA", 572).End(264);
    builder.Folder(308, "DEEP", 660).File(352, "a.map", 0, 0).End(396);
    builder.Folder(440, "OLD", 704).File(484, "b.map", 0, 0).End(528);
    builder.File(572, "c.txt", 0, 0).End(616);
    builder.End(660).End(704);
    return builder.bytes();
}

TEST(FolderContentsTest, SubFoldersOfEveryContainingFolderThenTheFilesInReadingOrder)
{
    TempDir dir;
    WriteFileBytes(dir / "small.dat", SmallArchive());
    const CArchiveFile archive(dir / "small.dat");
    ASSERT_TRUE(archive.GetLoadReport().ReadWhole());

    const struct {
        const char* name;
        std::vector<std::string> subFolders;
        std::vector<std::string> files;
    } cases[] = {
        {"MAPS", {"DEEP", "OLD"}, {"a.map", "b.map"}},
        {"MAPS2", {"OLD"}, {"b.map"}},
        // The outer DATA hides the inner one's (empty) sub-folder list; both give files.
        {"DATA", {"MAPS", "MAPS2", "DATA"}, {"c.txt"}},
        {"maps", {}, {}},
        {"", {"MAPS", "MAPS2", "DATA"}, {"a.map", "b.map", "c.txt"}},
    };
    for (const auto& expected : cases) {
        const FolderContents contents = ListFolderContents(archive, expected.name);
        std::vector<std::string> files;
        for (const CArchiveEntry* entry : contents.files)
            files.push_back(entry->GetName());
        EXPECT_EQ(contents.subFolders, expected.subFolders) << expected.name;
        EXPECT_EQ(files, expected.files) << expected.name;
    }
}

}  // namespace
