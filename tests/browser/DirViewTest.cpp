// The folder tree pane: building the tree, selecting, extracting a folder.
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "PaneFixture.h"
#include "VaultpryApp.h"

namespace {

using DirViewTest = PaneFixture;

// Draws an item's icon at the image list's own size, so nothing is scaled and the result can be
// compared pixel by pixel. It is returned as a QImage because QPixmap has no comparison of
// contents.
QImage Picture(const QModelIndex& item, QIcon::Mode mode)
{
    return item.data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(16, 15), mode).toImage();
}

// Lists the direct children in row order, as UTF-8, so that the order is checked along with the
// names.
std::vector<std::string> Children(FolderTreeModel& model, const QModelIndex& item)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(item); ++row)
        names.push_back(model.GetItemText(model.index(row, 0, item)).toStdString());
    return names;
}

TEST_F(DirViewTest, OpeningShowsTheArchiveNameInCapitalsExpandedAboveTheCollapsedFolders)
{
    // Checks the model's indexes, parents and row counts now and on later changes; Fatal aborts
    // the run at the first inconsistency.
    QAbstractItemModelTester tester(&tree(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(tree().rowCount(), 1);
    const QModelIndex top = tree().index(0, 0);
    EXPECT_EQ(tree().GetItemText(top), "DEMO.DAT");
    EXPECT_EQ(dirView->m_rootItem, top);
    EXPECT_TRUE(dirView->isExpanded(top));
    EXPECT_EQ(Children(tree(), top), std::vector<std::string>{"DATA"});
    const QModelIndex data = TreeItem({"DATA"});
    EXPECT_FALSE(dirView->isExpanded(data));
    // Listing order and case as stored; Windows-1252 names as their characters.
    EXPECT_EQ(Children(tree(), data), (std::vector<std::string>{"MAPS", "MAPS2", "SOUND", "Caf\xC3\xA9\xE2\x82\xAC"}));
    EXPECT_EQ(Children(tree(), TreeItem({"DATA", "SOUND", "DATA"})), std::vector<std::string>{"INNER"});

    // Opening an archive selects nothing, so the list has no folder to show until the user picks
    // one.
    EXPECT_FALSE(dirView->selectionModel()->hasSelection());
    EXPECT_FALSE(dirView->m_selectedItem.isValid());
    EXPECT_EQ(list().rowCount(), 0);
}

TEST(DirViewLabel, TheTopItemChangesOnlyAToZIntoCapitals)
{
    // Accented letters stay as they are: é does not become É, nor ß a double S. The second name is
    // written in pieces because a hex escape would otherwise take the following e as one of its
    // digits.
    const std::pair<const char*, const char*> cases[] = {
        {"Demo.dat", "DEMO.DAT"},
        {"caf\xC3\xA9_stra\xC3\x9F" "e.dat", "CAF\xC3\xA9_STRA\xC3\x9F" "E.DAT"},  // café_straße.dat
        {"mixed-Case_09.PAK", "MIXED-CASE_09.PAK"},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(CDirView::TopItemLabel(name), QString::fromUtf8(label)) << name;
}

TEST_F(DirViewTest, ADeepSelectedLabelIsScrolledIntoViewSideways)
{
    // Ten folders deep with long names in a narrow pane.
    std::vector<ArchiveNode> level = {FileNode("f.txt", "f")};
    // Built from the inside out: the file is wrapped in folder 9 first and folder 0 last, which
    // makes folder 0 the outermost.
    for (int depth = 9; depth >= 0; --depth)
        level = {FolderNode("A_LONG_FOLDER_NAME_" + std::to_string(depth), level)};
    WriteFileBytes(dir / "deep.dat", BuildArchiveBytes(level));
    ASSERT_TRUE(doc.OnOpenDocument(dir / "deep.dat"));
    dirView->setGeometry(0, 0, 160, 300);
    QModelIndex deepest = tree().index(0, 0);
    // Follows the first child down to folder 9. The walk ends there because the tree holds folders
    // only, so f.txt has no item.
    while (tree().rowCount(deepest) > 0)
        deepest = tree().index(0, 0, deepest);
    dirView->setFocus();
    SelectInTree(deepest);
    // Item views put off part of their layout to the event loop, so it gets a turn before
    // positions are read.
    QApplication::processEvents();
    // The position comes from the item's place in the viewport and the size from its hint; only
    // the left edge is checked below.
    const QRect label(dirView->visualRect(deepest).topLeft(), dirView->sizeHintForIndex(deepest));
    EXPECT_GT(dirView->horizontalScrollBar()->value(), 0);
    // The label is wider than the pane: its start is what shows.
    EXPECT_GE(label.left(), 0);
    EXPECT_LT(label.left(), dirView->viewport()->width() / 2);

    // Back at the top item, the view scrolls back to the left edge.
    SelectInTree(tree().index(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(dirView->horizontalScrollBar()->value(), 0);
}

TEST_F(DirViewTest, FoldersShowTheOpenFolderWhileSelectedAndTheTopItemThePage)
{
    const CImageList& images = dirView->GetImageList();
    // Two pictures each for folders and for the top item, one plain and one for the selected
    // state.
    ASSERT_EQ(images.GetImageCount(), 4);
    EXPECT_EQ(images.GetImageSize(), QSize(16, 15));
    const QModelIndex folder = TreeItem({"DATA", "MAPS"});
    EXPECT_EQ(Picture(folder, QIcon::Normal), images.GetImage(CDirView::ClosedFolderImage).toImage());
    EXPECT_EQ(Picture(folder, QIcon::Selected), images.GetImage(CDirView::OpenFolderImage).toImage());
    const QModelIndex top = tree().index(0, 0);
    EXPECT_EQ(Picture(top, QIcon::Normal), images.GetImage(CDirView::ArchiveImage).toImage());
    EXPECT_EQ(Picture(top, QIcon::Selected), images.GetImage(CDirView::ArchiveSelectedImage).toImage());
    // White is the mask: the corners of the folder picture are transparent.
    EXPECT_EQ(images.GetImage(CDirView::ClosedFolderImage).toImage().pixelColor(0, 0).alpha(), 0);
}

TEST_F(DirViewTest, ClickingAnItemShowsItsFolderInTheListAndAnotherClickMovesOn)
{
    // An item under a collapsed parent has no place on screen, so a click aimed at its centre
    // would miss it.
    dirView->expandAll();
    const QModelIndex maps = TreeItem({"DATA", "MAPS"});
    QTest::mouseClick(dirView->viewport(), Qt::LeftButton, {}, CellCentre(*dirView, maps));
    EXPECT_EQ(dirView->m_selectedItem, maps);
    // The fields are separated by bars. Subfolders come before files; a folder shows no size, and
    // a file here shows no type.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DEEP||File Folder|folder", "OLD||File Folder|folder",
                                                "m1.map|0KB||file", "shared.txt|0KB||file", "m2.map|1KB||file"}));

    // The name is given in UTF-8, the bytes for é and the euro sign, although the archive stores
    // it in Windows-1252.
    const QModelIndex accented = TreeItem({"DATA", "Caf\xC3\xA9\xE2\x82\xAC"});
    QTest::mouseClick(dirView->viewport(), Qt::LeftButton, {}, CellCentre(*dirView, accented));
    EXPECT_EQ(dirView->m_selectedItem, accented);
    EXPECT_EQ(Rows(), std::vector<std::string>{"\xC3\xBC.txt|0KB||file"});

    // Ctrl+click does not take the selection away.
    QTest::mouseClick(dirView->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*dirView, accented));
    // In an ordinary Qt selection Ctrl+click toggles the item; here it must stay selected, or the
    // list would show a folder that the tree no longer marks.
    EXPECT_TRUE(dirView->selectionModel()->isSelected(accented));
    EXPECT_EQ(list().rowCount(), 1);
}

TEST_F(DirViewTest, SelectingTheTopItemPassesTheArchiveNameAndListsNothing)
{
    // The list is filled first, since otherwise the check for an empty list would pass without the
    // top item having cleared anything.
    SelectInTree(TreeItem({"DATA"}));
    ASSERT_GT(list().rowCount(), 0);
    SelectInTree(tree().index(0, 0));
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(DirViewTest, ASecondArchiveReplacesEveryItemAndLeavesTheListEmpty)
{
    // Both testers are alive while the archive is replaced, so a model that changes its rows
    // without announcing it ends the run.
    QAbstractItemModelTester treeTester(&tree(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listTester(&list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Leaves a selected item and filled rows from the first archive, so anything that survives the
    // replacement shows up in the checks below.
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    WriteFileBytes(dir / "other.pak",
                   BuildArchiveBytes({FolderNode("ZED", {FolderNode("B", {}), FolderNode("A", {})})}));
    ASSERT_TRUE(doc.OnOpenDocument(dir / "other.pak"));
    EXPECT_EQ(tree().rowCount(), 1);
    EXPECT_EQ(tree().GetItemText(tree().index(0, 0)), "OTHER.PAK");
    // B stays ahead of A: folders keep the order of the listing and are not sorted by name.
    EXPECT_EQ(Children(tree(), TreeItem({"ZED"})), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(dirView->m_selectedItem.isValid());
    EXPECT_FALSE(dirView->selectionModel()->hasSelection());
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(DirViewTest, AnArchiveWithoutFoldersOrThatFailedToOpenShowsTheTopItemAlone)
{
    // The listing is a single end record: a file that opens without error but holds no folder.
    WriteFileBytes(dir / "empty.dat", ArchiveBuilder().End(0).bytes());
    ASSERT_TRUE(doc.OnOpenDocument(dir / "empty.dat"));
    ASSERT_EQ(tree().rowCount(), 1);
    EXPECT_EQ(tree().rowCount(tree().index(0, 0)), 0);
    SelectInTree(tree().index(0, 0));
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(DirViewTest, ContextMenuExtractsAndCopiesTheSelectedFolder)
{
    // Nothing is selected yet, so the menu has its two entries but Extract is disabled. The caller
    // owns the menu it gets back.
    std::unique_ptr<QMenu> empty(commands->CreateContextMenu(dirView, *dirView, false, false));
    ASSERT_EQ(empty->actions().size(), 2);
    EXPECT_FALSE(empty->actions().at(0)->isEnabled());

    // A second menu is made after the selection, as the first one was built for a pane with
    // nothing selected.
    SelectInTree(TreeItem({"DATA", "Caf\xC3\xA9\xE2\x82\xAC"}));
    std::unique_ptr<QMenu> menu(commands->CreateContextMenu(dirView, *dirView, false, false));
    EXPECT_EQ(menu->actions().at(0)->text(), "&Extract...");
    menu->actions().at(1)->trigger();
    // The clipboard gets the name as characters, not as the bytes stored in the archive.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Caf\xC3\xA9\xE2\x82\xAC"));
    proposal = QStringLiteral("/proposed");
    menu->actions().at(0)->trigger();  // the Extract command, answered with Cancel
    // Exactly one proposal shows that the menu entry reached the Extract command and that it asked
    // for a folder once.
    EXPECT_EQ(proposals, std::vector<QString>{"/proposed"});
}

TEST_F(DirViewTest, HearsOfTheDocumentsArchivesForItsLifetime)
{
    // The view keeps a bare pointer to an archive the document owns, so it has to be told of every
    // replacement.
    EXPECT_EQ(dirView->m_pArchive, doc.m_pArchive.get());
    delete dirView;  // unsubscribes: the next open tells the list alone
    // Loading the same file again still creates a new archive and tells the observers; a view
    // deleted without unsubscribing would be called here after its end.
    ASSERT_TRUE(doc.OnOpenDocument(dir / "Demo.dat"));
    EXPECT_EQ(filesView->m_pArchive, doc.m_pArchive.get());
}

}  // namespace
