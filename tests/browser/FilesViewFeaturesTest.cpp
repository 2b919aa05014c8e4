// What the file list offers beyond the classic control: columns that fit
// their texts, rows that carry their data, sorting by a header click,
// filtering, Enter and Backspace, the context menu.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include "PaneFixture.h"

namespace {

using FilesViewFeaturesTest = PaneFixture;

// Drives the file list as a user would, through header clicks, keys, a filter and the context
// menu, and compares what its model then shows. A test opens an archive or picks a folder in the
// tree, acts on filesView, and reads the rows back with Names(), which gives them in display
// order, after sorting and filtering. The tree and the list work as a pair: opening a folder row
// or going to the parent in the list shows up as dirView's selected item.
std::vector<std::string> Names(FileListModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.GetItemText(row, FileListModel::NameColumn).toStdString());
    return names;
}

TEST_F(FilesViewFeaturesTest, NameAndSizeColumnsFitEveryTextOfAMixedFolder)
{
    // Names whose widths an estimate from single characters gets wrong
    // (narrow letters, wide ones, kerning pairs), and sizes from 10 MB up.
    ArchiveBuilder builder;
    const char* names[] = {"empty", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiii.txt", "WWWWWWWWWWWWWWWWWW.bin",
                           "AVAVAVAVAVAVAVAVAVAVTo.Ty", "readme", "m"};
    // The fourth size is the largest a 32-bit field can hold, which gives the longest text for the
    // Size column.
    const std::uint32_t sizes[] = {0, 10240u * 1024, 30720u * 1024, 4294967295u, 1023, 5};
    // Entries lie 44 bytes apart: the folder at 0, the end of its list at 44, its contents from 88
    // on.
    builder.Folder(0, "MIXED", 88).End(44);
    std::uint64_t at = 88;
    for (int i = 0; i < 6; ++i, at += 44)
        builder.File(at, names[i], sizes[i], 0);
    // Six files from 88 in steps of 44 leave the end mark at 352.
    builder.End(at);
    WriteFileBytes(dir / "mixed.dat", builder.bytes());
    ASSERT_TRUE(doc.OnOpenDocument(dir / "mixed.dat"));
    QHeaderView* header = filesView->header();
    // Measured before the folder is shown, to compare with the widths afterwards.
    const int sizeWidth = header->sectionSize(1);
    const int typeWidth = header->sectionSize(2);
    filesView->ShowFolder(QStringLiteral("MIXED"));
    ASSERT_EQ(list().rowCount(), 6);

    for (int row = 0; row < list().rowCount(); ++row) {
        // The size hint is the width the whole text needs; a narrower column would cut it off.
        EXPECT_LE(filesView->sizeHintForIndex(list().index(row, 0)).width(), header->sectionSize(0))
            << list().GetItemText(row, 0).toStdString();
        EXPECT_LE(filesView->sizeHintForIndex(list().index(row, 1)).width(), header->sectionSize(1))
            << list().GetItemText(row, 1).toStdString();
    }
    // 4294967295 / 1024 is just under 4194304, and the text rounds it down.
    EXPECT_EQ(list().GetItemText(3, 1), "4194303KB");
    EXPECT_GT(header->sectionSize(1), sizeWidth);  // widened for the longest size
    EXPECT_EQ(header->sectionSize(2), typeWidth);
}

TEST_F(FilesViewFeaturesTest, SizeAndTypeStayInViewOfANarrowListAndNameComesBackWithRoom)
{
    ArchiveBuilder builder;
    builder.Folder(0, "LONG", 88).End(44);
    builder.File(88, std::string(60, 'W') + ".bin", 5, 0).End(132);
    WriteFileBytes(dir / "long.dat", builder.bytes());
    ASSERT_TRUE(doc.OnOpenDocument(dir / "long.dat"));
    window.resize(1900, 400);
    // Wide enough for sixty W's beside the other two columns, so Name starts at its full width.
    filesView->setGeometry(250, 0, 1600, 300);
    window.show();
    // The widths depend on the real size of the viewport, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    filesView->ShowFolder(QStringLiteral("LONG"));
    QHeaderView* header = filesView->header();
    const int fullName = header->sectionSize(0);
    ASSERT_GE(fullName, filesView->sizeHintForIndex(list().index(0, 0)).width());

    filesView->setGeometry(250, 0, 420, 300);  // beside the preview, or at a large scale
    // Delivers the pending resize and layout events before the widths are read.
    QApplication::processEvents();
    // The right edge of Type, the last column checked, must lie inside the visible width.
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), filesView->viewport()->width());
    EXPECT_LT(header->sectionSize(0), fullName);

    filesView->setGeometry(250, 0, 1600, 300);
    QApplication::processEvents();
    // The exact width comes back, so shrinking the column must not overwrite the width its texts
    // need.
    EXPECT_EQ(header->sectionSize(0), fullName);
    window.hide();
}

TEST_F(FilesViewFeaturesTest, RowsCarryTheirKindArchiveNameAndSize)
{
    SelectInTree(TreeItem({"DATA"}));
    // Taken from the Type column on purpose: the roles describe the whole row and do not depend on
    // the column asked.
    const QModelIndex folder = list().index(3, FileListModel::TypeColumn);  // Café€, any column
    EXPECT_EQ(folder.data(FileListModel::KindRole).toInt(), FileListModel::FolderRow);
    // The name comes as the archive's own bytes, \xE9 for é and \x80 for €, not as converted text.
    // Lookups in the archive need exactly these.
    EXPECT_EQ(folder.data(FileListModel::ArchiveNameRole).toByteArray(), QByteArray("Caf\xE9\x80"));
    SelectInTree(TreeItem({"DATA", "MAPS2"}));
    const QModelIndex file = list().index(1, 0);  // m2.map
    EXPECT_EQ(file.data(FileListModel::KindRole).toInt(), FileListModel::FileRow);
    EXPECT_EQ(file.data(FileListModel::ArchiveNameRole).toByteArray(), QByteArray("m2.map"));
    EXPECT_EQ(file.data(FileListModel::SizeRole).toUInt(), 1024u);
}

TEST_F(FilesViewFeaturesTest, HeaderClicksSortAscendingThenDescendingThenBackToArchiveOrder)
{
    // Watches the model's signals and indexes during the test and aborts at the first
    // inconsistency, such as rows moved without notice.
    QAbstractItemModelTester tester(&list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    const std::vector<std::string> archiveOrder = {"DEEP", "OLD", "m1.map", "shared.txt", "m2.map"};
    ASSERT_EQ(Names(list()), archiveOrder);
    // A selected row stays selected while the order changes.
    filesView->selectionModel()->select(list().index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QHeaderView* header = filesView->header();
    auto click = [&](int column) {
        // The middle of the section, since a press near its edge would start resizing the column.
        // It is worked out again for each click.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The steps build on each other: three clicks on one column go through ascending, descending
    // and archive order, and a click on another column starts again with ascending. Sorted by
    // type, the folders come last, as the last step shows.
    const struct {
        int column;
        std::vector<std::string> names;
        bool indicator;
        Qt::SortOrder order;
    } steps[] = {
        // Folders stay before files when sorted by name or size.
        {0, {"DEEP", "OLD", "m1.map", "m2.map", "shared.txt"}, true, Qt::AscendingOrder},
        {0, {"OLD", "DEEP", "shared.txt", "m2.map", "m1.map"}, true, Qt::DescendingOrder},
        {0, archiveOrder, false, Qt::AscendingOrder},
        {1, {"DEEP", "OLD", "shared.txt", "m1.map", "m2.map"}, true, Qt::AscendingOrder},
        {1, {"DEEP", "OLD", "m2.map", "m1.map", "shared.txt"}, true, Qt::DescendingOrder},
        {2, {"m1.map", "shared.txt", "m2.map", "DEEP", "OLD"}, true, Qt::AscendingOrder},
    };
    for (const auto& step : steps) {
        click(step.column);
        EXPECT_EQ(Names(list()), step.names) << step.column;
        EXPECT_EQ(header->isSortIndicatorShown(), step.indicator);
        // Without an indicator the header's section and order mean nothing.
        if (step.indicator) {
            EXPECT_EQ(header->sortIndicatorSection(), step.column);
            EXPECT_EQ(header->sortIndicatorOrder(), step.order);
        }
        const QModelIndexList selected = filesView->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        // The selection follows the item and not the row number: m2.map moves from row 4 to row 3
        // with the first click and is in row 2 at the end.
        EXPECT_EQ(list().GetItemText(selected.first().row(), 0), "m2.map");
    }
    // Another folder keeps the order the user chose.
    SelectInTree(TreeItem({"DATA", "SOUND"}));
    // Still sorted by type, so the file comes before the folder; in archive order DATA would be
    // first.
    EXPECT_EQ(Names(list()), (std::vector<std::string>{"shared.txt", "DATA"}));
}

TEST_F(FilesViewFeaturesTest, TheFilterNarrowsToNamesContainingItIgnoringCase)
{
    QAbstractItemModelTester tester(&list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    filesView->SetFilter(QStringLiteral("M"));
    EXPECT_EQ(Names(list()), (std::vector<std::string>{"m1.map", "m2.map"}));
    // Matches the capital letters in DEEP as well as shared.txt.
    filesView->SetFilter(QStringLiteral("e"));
    EXPECT_EQ(Names(list()), (std::vector<std::string>{"DEEP", "shared.txt"}));
    filesView->SetFilter(QStringLiteral("nothing"));
    EXPECT_EQ(list().rowCount(), 0);
    // The filter hides rows without dropping them, so the total stays at 5 and clearing the filter
    // needs no new fill.
    EXPECT_EQ(list().GetTotalRowCount(), 5);
    filesView->SetFilter(QString());
    EXPECT_EQ(list().rowCount(), 5);

    // A folder filled while the filter hides every row gets its columns
    // sized once a row shows.
    filesView->header()->resizeSection(0, 20);
    filesView->SetFilter(QStringLiteral("nothing"));
    SelectInTree(TreeItem({"DATA"}));
    filesView->SetFilter(QString());
    for (int row = 0; row < list().rowCount(); ++row)
        EXPECT_LE(filesView->sizeHintForIndex(list().index(row, 0)).width(), filesView->header()->sectionSize(0));
}

TEST_F(FilesViewFeaturesTest, EnterOpensAFolderRowAndBackspaceGoesToTheParent)
{
    SelectInTree(TreeItem({"DATA"}));
    filesView->setFocus();
    // Row 2 of DATA is the folder SOUND.
    filesView->selectionModel()->setCurrentIndex(list().index(2, 0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
    QTest::keyClick(filesView, Qt::Key_Return);
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA", "SOUND"}));
    EXPECT_EQ(Names(list()), (std::vector<std::string>{"DATA", "shared.txt"}));

    // Enter on a file row does nothing.
    filesView->selectionModel()->setCurrentIndex(list().index(1, 0), QItemSelectionModel::ClearAndSelect);
    // The keypad's Enter is a key of its own in Qt, apart from Key_Return on the main block. Row 1
    // is shared.txt.
    QTest::keyClick(filesView, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA", "SOUND"}));

    QTest::keyClick(filesView, Qt::Key_Backspace);
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA"}));
    QTest::keyClick(filesView, Qt::Key_Backspace);
    // DATA's parent is the tree's top item, the last one that Backspace can reach.
    EXPECT_EQ(dirView->m_selectedItem, tree().index(0, 0));
    QTest::keyClick(filesView, Qt::Key_Backspace);  // nothing above the top item
    EXPECT_EQ(dirView->m_selectedItem, tree().index(0, 0));

    // In the tree, Backspace goes up too.
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    QTest::keyClick(dirView, Qt::Key_Backspace);
    EXPECT_EQ(dirView->m_selectedItem, TreeItem({"DATA"}));
}

TEST_F(FilesViewFeaturesTest, ContextMenuExtractsAndCopiesTheSelectedNamesAndPaths)
{
    // Finds an action by its full text, so the ampersands that mark the shortcut letters must be
    // given too.
    auto item = [](QMenu& menu, const char* text) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String(text))
                return action;
        }
        ADD_FAILURE() << text;
        return nullptr;
    };
    SelectInTree(TreeItem({"DATA", "MAPS"}));
    // The caller owns the menu it gets. With nothing selected, all four commands are there but
    // disabled.
    std::unique_ptr<QMenu> empty(filesView->CreateContextMenu());
    for (const char* text : {"&Open", "&Extract...", "&Copy name", "Copy &path"})
        EXPECT_FALSE(item(*empty, text)->isEnabled()) << text;

    // Row 2 is selected before row 0, yet the copied names come in row order, DEEP first.
    filesView->selectionModel()->select(list().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    filesView->selectionModel()->select(list().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A new menu is needed because the first one was made for an empty selection.
    std::unique_ptr<QMenu> menu(filesView->CreateContextMenu());
    item(*menu, "&Copy name")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "DEEP\nm1.map");
    item(*menu, "Copy &path")->trigger();
    // Paths start with a backslash at the archive's top folder, whose own name is left out.
    EXPECT_EQ(QApplication::clipboard()->text(), "\\DATA\\MAPS\\DEEP\n\\DATA\\MAPS\\m1.map");

    proposal = QStringLiteral("/proposed");
    item(*menu, "&Extract...")->trigger();  // the Extract command, answered with Cancel
    // The recorded proposal shows that the menu entry reached the command, although Cancel means
    // that nothing is extracted.
    EXPECT_EQ(proposals, std::vector<QString>{"/proposed"});
}

TEST_F(FilesViewFeaturesTest, ExtractFindsRowsByTheirDataWhateverTheOrderAndFilter)
{
    std::filesystem::create_directory(dir / "out");
    answer = QString::fromStdString(dir / "out");
    SelectInTree(TreeItem({"DATA"}));
    // Sorting and filtering together move Café€ from row 3 to row 0, so an extraction that went by
    // row number would take the wrong entry.
    filesView->OnHeaderClicked(FileListModel::NameColumn);
    filesView->SetFilter(QStringLiteral("caf"));
    ASSERT_EQ(list().rowCount(), 1);
    filesView->selectAll();
    filesView->OnExtract();
    EXPECT_TRUE(messages.messages().empty());
    // On disk the names are UTF-8: the archive's bytes \xE9\x80 become C3 A9 and E2 82 AC. The
    // folder's own entry has empty contents.
    EXPECT_EQ(ReadFolder(dir / "out"), (std::map<std::string, std::string>{
                                           {"Caf\xC3\xA9\xE2\x82\xAC/", ""},
                                           {"Caf\xC3\xA9\xE2\x82\xAC/\xC3\xBC.txt", "accented"},
                                       }));
}

}  // namespace
