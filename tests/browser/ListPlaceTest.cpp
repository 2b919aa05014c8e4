// The file list keeps the user's place: the selection through sorting and
// filtering, the folder one came from after Backspace; and a file row
// opens in its program (through the desktop seam) with exactly its bytes.
#include <QFile>
#include <QTest>
#include <set>

#include "DesktopOpener.h"
#include "PaneFixture.h"

namespace {

class ListPlaceTest : public PaneFixture {
protected:
    std::set<std::string> SelectedNames()
    {
        std::set<std::string> names;
        for (const QModelIndex& index : filesView->selectionModel()->selectedRows())
            names.insert(list().GetItemText(index.row(), FileListModel::NameColumn).toStdString());
        return names;
    }

    std::string CurrentName()
    {
        return list().GetItemText(filesView->currentIndex().row(), FileListModel::NameColumn).toStdString();
    }

    int Row(const char* name)
    {
        for (int row = 0; row < list().rowCount(); ++row) {
            if (list().GetItemText(row, FileListModel::NameColumn) == QString::fromUtf8(name))
                return row;
        }
        return -1;
    }
};

TEST_F(ListPlaceTest, SortAndFilterKeepTheSelectionAndTheCurrentRowInView)
{
    // A long folder: the current row must be scrolled back into view.
    std::vector<ArchiveNode> files;
    for (int i = 0; i < 3000; ++i)
        files.push_back(
            FileNode("f" + std::to_string(100000 + i) + (i % 2 ? ".txt" : ".map"), std::string(i % 7, 'x')));
    WriteFileBytes(dir / "Long.dat", BuildArchiveBytes({FolderNode("LONG", files)}));
    ASSERT_TRUE(doc.OnOpenDocument(dir / "Long.dat"));
    SelectInTree(TreeItem({"LONG"}));
    ASSERT_EQ(list().rowCount(), 3000);

    filesView->selectionModel()->setCurrentIndex(list().index(Row("f102501.txt"), 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    filesView->selectionModel()->select(list().index(Row("f100004.map"), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::set<std::string> selected{"f100004.map", "f102501.txt"};
    auto currentInView = [this] {
        return filesView->viewport()->rect().intersects(filesView->visualRect(filesView->currentIndex()));
    };

    for (int click = 0; click < 3; ++click) {  // ascending, descending, archive order
        filesView->OnHeaderClicked(FileListModel::NameColumn);
        EXPECT_EQ(SelectedNames(), selected) << click;
        EXPECT_EQ(CurrentName(), "f102501.txt") << click;
        EXPECT_TRUE(currentInView()) << click;
    }

    // A filter that hides one selected row, then one that hides both; the
    // rows come back selected when the filter is cleared.
    filesView->SetFilter(QStringLiteral(".txt"));
    EXPECT_EQ(SelectedNames(), (std::set<std::string>{"f102501.txt"}));
    EXPECT_TRUE(currentInView());
    filesView->SetFilter(QStringLiteral("f1019"));
    EXPECT_TRUE(SelectedNames().empty());
    filesView->SetFilter(QString());
    EXPECT_EQ(SelectedNames(), selected);
    EXPECT_EQ(CurrentName(), "f102501.txt");
    EXPECT_TRUE(currentInView());

    // A selection the user makes while rows are hidden is the selection then.
    filesView->SetFilter(QStringLiteral(".map"));
    filesView->selectionModel()->select(list().index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    filesView->SetFilter(QString());
    EXPECT_EQ(SelectedNames(), (std::set<std::string>{"f100000.map"}));
}

TEST_F(ListPlaceTest, BackspaceSelectsTheFolderOneCameFrom)
{
    SelectInTree(TreeItem({"DATA"}));
    filesView->setFocus();
    filesView->selectionModel()->setCurrentIndex(list().index(Row("SOUND"), 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(filesView, Qt::Key_Return);
    ASSERT_EQ(dirView->m_selectedItem, TreeItem({"DATA", "SOUND"}));
    QTest::keyClick(filesView, Qt::Key_Backspace);
    ASSERT_EQ(dirView->m_selectedItem, TreeItem({"DATA"}));
    EXPECT_EQ(CurrentName(), "SOUND");
    EXPECT_EQ(SelectedNames(), (std::set<std::string>{"SOUND"}));
}

TEST_F(ListPlaceTest, EnterOnAFileOpensExactlyThatFileInItsProgram)
{
    std::vector<QUrl> opened;
    bool accept = true;
    ReplacedHandler opener(SetDesktopUrlOpener, [&](const QUrl& url) {
        opened.push_back(url);
        return accept;
    });
    // Two folders hold a "shared.txt": the one of SOUND is the second in the archive.
    SelectInTree(TreeItem({"DATA", "SOUND"}));
    filesView->setFocus();
    filesView->selectionModel()->setCurrentIndex(list().index(Row("shared.txt"), 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(filesView, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 1; }));
    const QString path = opened.front().toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/shared.txt")));
    EXPECT_EQ(ReadFileBytes(path.toStdString()), "from sound");

    // A double-click does the same; each Open writes into a folder of its own.
    DoubleClick(filesView->viewport(), CellCentre(*filesView, list().index(Row("shared.txt"), 0)));
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
    EXPECT_NE(opened[1], opened[0]);

    // No program for the file: said so.
    accept = false;
    filesView->OpenCurrentRow();
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().rfind("Could not open ", 0), 0u);
}

}  // namespace
