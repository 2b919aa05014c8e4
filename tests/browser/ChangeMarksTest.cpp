// What the views say of each item of the changes: its mark and the note
// that tells what changed, for each kind of change, undone too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveTree.h"
#include "ChangeMarks.h"
#include "ChangeSet.h"
#include "SessionFolder.h"
#include "TestSupport.h"

namespace {

using Kind = ArchiveChange::Kind;

TEST(ChangeMarks, SayWhatEachChangeDid)
{
    TempDir dir;
    const std::string path = dir / "marks.dat";
    WriteFileBytes(path, BuildArchiveBytes({FolderNode(
                             "VAULT", {FolderNode("MAPS", {FileNode("a.map", "A")}), FolderNode("ART", {}),
                                       FileNode("b.txt", "B"), FileNode("c.txt", "C"), FileNode("d.txt", "D")})}));
    const std::string disk = dir / "forest.ini";
    WriteFileBytes(disk, "[forest]");
    const std::string tree = dir / "SKY";
    std::filesystem::create_directory(tree);
    // What put-back replaces a file with: Vaultpry's own copy.
    const std::string putBack = NewSessionSubfolder(QStringLiteral("put-back")).toStdString() + "/a.map";
    WriteFileBytes(putBack, "saved in its program");
    const CArchiveFile archive(path);
    ChangeSet changes(archive);
    const struct {
        ArchiveChange change;
        std::string shown;  // the item looked at afterwards
        RowMark mark;
        QString note;
    } cases[] = {
        {{Kind::Add, "\\VAULT", "", {disk}},
         "\\VAULT\\forest.ini",
         RowMark::Added,
         QString("Added from ") + disk.c_str()},
        {{Kind::Add, "\\VAULT", "", {tree}}, "\\VAULT\\SKY", RowMark::Added, QString("Added from ") + tree.c_str()},
        {{Kind::NewFolder, "\\VAULT\\NEW", "", {}}, "\\VAULT\\NEW", RowMark::Added, "Added as a new folder"},
        {{Kind::Replace, "\\VAULT\\b.txt", "", {disk}},
         "\\VAULT\\b.txt",
         RowMark::Changed,
         QString("Replaced by ") + disk.c_str()},
        {{Kind::Rename, "\\VAULT\\c.txt", "\\VAULT\\e.txt", {}},
         "\\VAULT\\e.txt",
         RowMark::Changed,
         "Renamed from c.txt"},
        {{Kind::Rename, "\\VAULT\\d.txt", "\\VAULT\\ART\\f.txt", {}},
         "\\VAULT\\ART\\f.txt",
         RowMark::Changed,
         "Renamed from d.txt\nMoved from \\VAULT"},
        // Moved out of a folder renamed since: the folder as the archive named it.
        {{Kind::Rename, "\\VAULT\\MAPS", "\\VAULT\\WORLD", {}},
         "\\VAULT\\WORLD",
         RowMark::Changed,
         "Renamed from MAPS"},
        {{Kind::Rename, "\\VAULT\\WORLD\\a.map", "\\VAULT\\a.map", {}},
         "\\VAULT\\a.map",
         RowMark::Changed,
         "Moved from \\VAULT\\MAPS"},
        {{Kind::Replace, "\\VAULT\\a.map", "", {putBack}},
         "\\VAULT\\a.map",
         RowMark::Changed,
         "Put back from its program\nMoved from \\VAULT\\MAPS"},
    };
    for (const auto& one : cases) {
        std::string error;
        ASSERT_TRUE(changes.Apply(one.change, error)) << error;
        const ChangeNode* node = changes.Find(one.shown);
        ASSERT_NE(node, nullptr) << one.shown;
        const change_marks::Mark mark = change_marks::MarkOf(*node);
        EXPECT_EQ(mark.mark, one.mark) << one.shown;
        EXPECT_EQ(mark.note, one.note) << one.shown;
        EXPECT_EQ(change_marks::PathOf(*node), one.shown);
    }
    // Untouched items, and everything once undone, carry no mark.
    EXPECT_EQ(change_marks::MarkOf(*changes.Find("\\VAULT\\ART")).mark, RowMark::None);
    const ChangeNode* renamed = changes.Find("\\VAULT\\e.txt");
    while (changes.CanUndo())
        changes.Undo();
    EXPECT_EQ(change_marks::MarkOf(*changes.Find("\\VAULT\\c.txt")).mark, RowMark::None);
    EXPECT_EQ(renamed, changes.Find("\\VAULT\\c.txt"));
    EXPECT_EQ(change_marks::PathOf(changes.Top()), "\\");
}

}  // namespace
