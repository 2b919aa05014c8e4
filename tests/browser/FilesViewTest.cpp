// The file list pane: what a folder shows, selecting, double-clicking and
// extracting the selected rows.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "PaneFixture.h"
#include "VaultpryApp.h"

namespace {

using FilesViewTest = PaneFixture;

// Drives the file list pane as a user would and compares its model rows with fixed expectations.
// ShowFolder selects by name and not by place in the tree: it gathers rows from the folders whose
// name contains the given text, so one call can mix several folders. Double-clicking a folder row
// goes through the tree when the tree's selected item has that child, and otherwise refills the
// list alone. The fixture shares one archive, tree pane and list pane within a test, so row
// numbers used in clicks depend on the folder shown just before.
TEST(FilesViewSizeText, WholeKilobytesWithTheRemainderDropped)
{
    // Sizes are divided by 1024 and cut, not rounded: 2047 / 1024 gives 1. The largest 32-bit
    // value gives 4194303; adding 1023 first to round up would overflow there.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0KB"}, {1023, "0KB"}, {1024, "1KB"}, {2047, "1KB"}, {1048576, "1024KB"}, {0xFFFFFFFFu, "4194303KB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(CFilesView::SizeText(size), text) << size;
}

TEST_F(FilesViewTest, ThreeReportColumnsWithTheirAlignmentsAndHeadingsThatFit)
{
    // The tester watches the model's signals while rows are removed and added, and a broken model
    // rule stops the test at once.
    QAbstractItemModelTester tester(&list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list().columnCount(), 3);
    const char* headers[] = {"Name", "Size", "Type"};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list().headerData(column, Qt::Horizontal).toString(), headers[column]);
        // The role returns an int that may also carry vertical alignment bits, so the mask keeps
        // the horizontal part for the comparison.
        EXPECT_EQ(Qt::Alignment(list().headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                      Qt::AlignHorizontal_Mask,
                  alignments[column]);
    }
    // Each empty column is wide enough for its heading.
    QHeaderView* header = filesView->header();
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(headers[column])) << column;
    EXPECT_EQ(filesView->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Filling sizes the name column to its widest name and leaves the others.
    const int sizeWidth = header->sectionSize(1);
    const int typeWidth = header->sectionSize(2);
    filesView->ShowFolder(QString::fromLatin1("DATA"));
    EXPECT_EQ(header->sectionSize(1), sizeWidth);
    EXPECT_EQ(header->sectionSize(2), typeWidth);
    const QFontMetrics metrics(filesView->font());
    EXPECT_GT(filesView->header()->sectionSize(0), metrics.horizontalAdvance(QString::fromUtf8("Caf\xC3\xA9\xE2\x82\xAC")) + 16);
    // Row 4 of DATA is readme.txt, the first file after four sub-folders, so this cell holds a
    // real size.
    EXPECT_EQ(Qt::Alignment(list().data(list().index(4, 1), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST_F(FilesViewTest, AFolderShowsTheSubFoldersOfEveryFolderContainingItsNameThenTheFiles)
{
    QAbstractItemModelTester tester(&list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    using RowTexts = std::vector<std::string>;
    // Each expected row reads name|size|type|kind: folders leave the size empty and files leave
    // the type empty. Order counts, with sub-folders before files.
    const std::pair<const char*, RowTexts> cases[] = {
        // The outer DATA hides the inner one's sub-folders; the files of both show.
        {"DATA",
         {"MAPS||File Folder|folder", "MAPS2||File Folder|folder", "SOUND||File Folder|folder",
          "Caf\xC3\xA9\xE2\x82\xAC||File Folder|folder", "readme.txt|0KB||file", "snd.wav|0KB||file"}},
        // Containment: MAPS2 contains MAPS.
        {"MAPS",
         {"DEEP||File Folder|folder", "OLD||File Folder|folder", "m1.map|0KB||file", "shared.txt|0KB||file",
          "m2.map|1KB||file"}},
        {"MAPS2", {"OLD||File Folder|folder", "m2.map|1KB||file"}},
        {"AP", {"DEEP||File Folder|folder", "OLD||File Folder|folder", "m1.map|0KB||file", "shared.txt|0KB||file",
                "m2.map|1KB||file"}},
        {"maps", {}},      // case counts
        {"INNER", {}},     // an empty folder
        {"DEMO.DAT", {}},  // the top item's text
        {"\xE4\xB8\xAD", {}},  // no archive name can hold it
        // The empty name is in every name: the root's sub-folders and every file in a folder.
        {"",
         {"MAPS||File Folder|folder", "MAPS2||File Folder|folder", "SOUND||File Folder|folder",
          "Caf\xC3\xA9\xE2\x82\xAC||File Folder|folder", "deep.bin|0KB||file", "m1.map|0KB||file",
          "shared.txt|0KB||file", "old.map|0KB||file", "m2.map|1KB||file", "readme.txt|0KB||file",
          "snd.wav|0KB||file", "shared.txt|0KB||file", "\xC3\xBC.txt|0KB||file"}},
    };
    // The cases share one pane, so each ShowFolder must replace the previous rows: "maps" expects
    // nothing straight after "AP" has filled five.
    for (const auto& [name, rows] : cases) {
        filesView->ShowFolder(QString::fromUtf8(name));
        EXPECT_EQ(Rows(), rows) << name;
    }
    // The last case left 13 rows, so the clearing starts from a filled list.
    filesView->DeleteAllItems();
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(FilesViewTest, WithoutAnArchiveEveryFolderIsEmpty)
{
    // A second document with nothing opened in it. DATA has rows in the fixture's archive, so an
    // empty list here comes from the document and not from the name.
    CVaultpryDoc otherDoc;
    CFilesView lonely(&otherDoc);
    lonely.ShowFolder(QString::fromLatin1("DATA"));
    EXPECT_EQ(lonely.GetListModel()->rowCount(), 0);
}

TEST_F(FilesViewTest, CtrlAndShiftSelectSeveralRowsThatStayHighlightedWithoutTheFocus)
{
    // MAPS gives five rows, enough for a single row, a gap and a range.
    filesView->ShowFolder(QString::fromLatin1("MAPS"));
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(filesView->viewport(), Qt::LeftButton, modifiers, CellCentre(*filesView, list().index(row, 0)));
    };
    click(0, {});
    // The Ctrl click adds row 2 and makes it the anchor from which the next Shift click extends,
    // so row 0 stays selected outside the range.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(filesView->selectionModel()->selectedRows().size(), 2);
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(filesView->selectionModel()->selectedRows().size(), 4);  // 0, then 2 to 4

    dirView->setFocus();
    EXPECT_EQ(filesView->selectionModel()->selectedRows().size(), 4);
    // Qt paints a pane without the focus from the Inactive colours, so these must match the Active
    // ones for the selection to look unchanged.
    const QPalette colours = filesView->palette();
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight), colours.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(FilesViewTest, DoubleClickingAFolderRowMovesTheTreeAndTheListIntoIt)
{
    // DATA starts collapsed, which ties the later expansion to the double-click.
    SelectInTree(TreeItem({"DATA"}));
    ASSERT_FALSE(dirView->isExpanded(TreeItem({"DATA"})));
    // Row 2 of DATA is SOUND, after MAPS and MAPS2.
    DoubleClick(filesView->viewport(), CellCentre(*filesView, list().index(2, 0)));
    const QModelIndex sound = TreeItem({"DATA", "SOUND"});
    EXPECT_EQ(dirView->m_selectedItem, sound);
    EXPECT_TRUE(dirView->isExpanded(TreeItem({"DATA"})));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DATA||File Folder|folder", "shared.txt|0KB||file"}));
    EXPECT_TRUE(filesView->selectionModel()->selectedRows().isEmpty());
}

TEST_F(FilesViewTest, DoubleClickingAFileRowOrEmptySpaceChangesNothing)
{
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    const std::vector<std::string> before = Rows();
    DoubleClick(filesView->viewport(), CellCentre(*filesView, list().index(3, 0)));
    // Five pixels above the viewport's bottom edge lies below the five rows, so no index is hit.
    DoubleClick(filesView->viewport(), QPoint(20, filesView->viewport()->height() - 5));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA", "MAPS"}));
}

TEST_F(FilesViewTest, DoubleClickingAFolderThatIsNoChildOfTheTreeSelectionMovesOnlyTheList)
{
    // OLD is listed for MAPS because it lies in MAPS2.
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    // Stops here if the row order changes, since a click on another row would test a different
    // path.
    ASSERT_EQ(list().GetItemText(1, 0), "OLD");
    DoubleClick(filesView->viewport(), CellCentre(*filesView, list().index(1, 0)));
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA", "MAPS"}));
    EXPECT_EQ(Rows(), std::vector<std::string>{"old.map|0KB||file"});
}

}  // namespace
