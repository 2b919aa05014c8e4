// File > Compare With... in the whole window: which rows the comparison
// marks in the list and the tree, Differences only, the status note, what
// ends it, and that the other archive's rows are no selection for the
// commands.
#include "MainWindowFixture.h"

#include <map>

#include "ArchiveBuilder.h"
#include "ArchiveComparison.h"
#include "ArchiveTree.h"
#include "CommandIds.h"
#include "ComparisonController.h"
#include "FileListModel.h"
#include "MainStatusBar.h"

namespace {

using Marks = std::map<QString, RowMark>;

class CompareTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The archive shown (new) and OLD.dat: one file changed, one with the
        // same bytes at another offset, files and a folder added, a file and a
        // whole folder removed, and names that differ only in case.
        WriteFileBytes(demoPath,
                       BuildArchiveBytes({FolderNode(
                           "VAULT", {FileNode("EXTRA.BIN", "moves every file after it"),
                                     FolderNode("ART", {FileNode("SKY.TGA", "SKY"), FileNode("SAME.TXT", "same"),
                                                        FileNode("NEW.TXT", "n")}),
                                     FolderNode("MAPS", {FileNode("a.map", "AAA")}),
                                     FolderNode("NEWDIR", {FileNode("z.txt", "z")}), FileNode("readme.txt", "hello"),
                                     FileNode("case.txt", "c")})}));
        oldPath = dir / "OLD.dat";
        WriteFileBytes(
            oldPath,
            BuildArchiveBytes({FolderNode(
                "VAULT", {FolderNode("ART", {FileNode("SKY.TGA", "sky"), FileNode("SAME.TXT", "same"),
                                             FileNode("GONE.TXT", "gone")}),
                          FolderNode("MAPS", {FileNode("a.map", "AAA")}),
                          FolderNode("OLDDIR", {FileNode("x.txt", "x"), FolderNode("SUB", {FileNode("y.txt", "y")})}),
                          FileNode("readme.txt", "hello"), FileNode("Case.txt", "c")})}));
    }

    ComparisonController& comparison() const { return *frame()->GetComparison(); }

    bool Compare(const std::string& path)
    {
        openAnswer = Native(path);
        frame()->UpdateCommandUI();  // as the File menu does when it opens
        frame()->GetMenuAction(cmd::ID_FILE_COMPARE)->trigger();
        return comparison().IsComparing();
    }

    // The tree item at `names` below the top item ("VAULT", "ART"), invalid when none.
    QModelIndex TreeItem(const QStringList& names) const
    {
        const FolderTreeModel& model = *dirView()->GetTreeModel();
        QModelIndex item = model.index(0, 0);
        for (const QString& name : names) {
            QModelIndex found;
            for (int row = 0; row < model.rowCount(item) && !found.isValid(); ++row) {
                if (model.GetItemText(model.index(row, 0, item)) == name)
                    found = model.index(row, 0, item);
            }
            item = found;
        }
        return item;
    }

    // Selects the tree item at `names` and gives each row the list shows its mark.
    Marks ListMarks(const QStringList& names)
    {
        const QModelIndex item = TreeItem(names);
        EXPECT_TRUE(item.isValid()) << names.join('/').toStdString();
        dirView()->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        const FileListModel& model = *filesView()->GetListModel();
        Marks marks;
        for (int row = 0; row < model.rowCount(); ++row)
            marks[model.GetItemText(row, FileListModel::NameColumn)] = model.GetMark(row);
        return marks;
    }

    // The list row named `name`, -1 when not shown.
    int ListRow(const QString& name) const
    {
        const FileListModel& model = *filesView()->GetListModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.GetItemText(row, FileListModel::NameColumn) == name)
                return row;
        }
        return -1;
    }

    QString Note(int row) const { return filesView()->GetListModel()->index(row, 0).data(Qt::ToolTipRole).toString(); }

    QLabel* StatusNote() const { return frame()->GetStatusBar()->GetComparisonNote(); }

    std::string oldPath;
};

TEST_F(CompareTest, MarksAddedChangedAndRemovedRowsInTheListAndTheTree)
{
    ASSERT_TRUE(Start({demoPath}));
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_FILE_END_COMPARISON, true));
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_VIEW_DIFFERENCES_ONLY, true));
    ASSERT_TRUE(Compare(oldPath));
    EXPECT_TRUE(messages.messages().empty());

    const struct {
        QStringList folder;
        Marks rows;
    } cases[] = {
        {{"VAULT"},
         {{"ART", RowMark::Changed},
          {"MAPS", RowMark::None},
          {"NEWDIR", RowMark::Added},
          {"OLDDIR", RowMark::Removed},
          {"EXTRA.BIN", RowMark::Added},
          {"readme.txt", RowMark::None},
          {"case.txt", RowMark::Added},
          {"Case.txt", RowMark::Removed}}},
        {{"VAULT", "ART"},
         {{"SKY.TGA", RowMark::Changed},
          {"SAME.TXT", RowMark::None},
          {"NEW.TXT", RowMark::Added},
          {"GONE.TXT", RowMark::Removed}}},
        {{"VAULT", "NEWDIR"}, {{"z.txt", RowMark::Added}}},
        {{"VAULT", "OLDDIR"}, {{"x.txt", RowMark::Removed}, {"SUB", RowMark::Removed}}},
        {{"VAULT", "OLDDIR", "SUB"}, {{"y.txt", RowMark::Removed}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListMarks(c.folder), c.rows) << c.folder.join('/').toStdString();

    const FolderTreeModel& tree = *dirView()->GetTreeModel();
    const std::pair<QStringList, RowMark> items[] = {
        {{"VAULT"}, RowMark::Changed},           {{"VAULT", "ART"}, RowMark::Changed},
        {{"VAULT", "MAPS"}, RowMark::None},      {{"VAULT", "NEWDIR"}, RowMark::Added},
        {{"VAULT", "OLDDIR"}, RowMark::Removed}, {{"VAULT", "OLDDIR", "SUB"}, RowMark::Removed},
    };
    for (const auto& [names, mark] : items)
        EXPECT_EQ(tree.GetItemMark(TreeItem(names)), mark) << names.join('/').toStdString();

    // The notes say which side, and the status bar counts each kind.
    ListMarks({"VAULT", "ART"});
    EXPECT_EQ(Note(ListRow("SKY.TGA")), QStringLiteral("Changed since OLD.dat"));
    EXPECT_EQ(Note(ListRow("NEW.TXT")), QStringLiteral("Only in this archive"));
    EXPECT_EQ(Note(ListRow("GONE.TXT")), QStringLiteral("Only in OLD.dat"));
    EXPECT_EQ(Note(ListRow("SAME.TXT")), QString());
    EXPECT_TRUE(StatusNote()->isVisibleTo(frame()));
    EXPECT_EQ(StatusNote()->toolTip(), QStringLiteral("4 added, 1 changed, 4 removed. Compared with OLD.dat"));
}

TEST_F(CompareTest, DifferencesOnlyShowsTheMarkedRowsAndEndingShowsTheArchiveAgain)
{
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_TRUE(Compare(oldPath));
    ListMarks({"VAULT"});
    frame()->UpdateCommandUI();
    frame()->GetMenuAction(cmd::ID_VIEW_DIFFERENCES_ONLY)->trigger();
    frame()->UpdateCommandUI();
    EXPECT_TRUE(frame()->GetMenuAction(cmd::ID_VIEW_DIFFERENCES_ONLY)->isChecked());
    // The list keeps its folder; the tree keeps the folders holding differences.
    EXPECT_EQ(filesView()->GetShownFolder(), QStringLiteral("VAULT"));
    EXPECT_EQ(ListRow("MAPS"), -1);
    EXPECT_EQ(ListRow("readme.txt"), -1);
    EXPECT_GE(ListRow("OLDDIR"), 0);
    EXPECT_GE(ListRow("EXTRA.BIN"), 0);
    const QModelIndex vault = TreeItem({"VAULT"});
    EXPECT_TRUE(dirView()->isRowHidden(TreeItem({"VAULT", "MAPS"}).row(), vault));
    EXPECT_FALSE(dirView()->isRowHidden(TreeItem({"VAULT", "ART"}).row(), vault));
    EXPECT_FALSE(dirView()->isRowHidden(TreeItem({"VAULT", "OLDDIR"}).row(), vault));

    frame()->UpdateCommandUI();
    frame()->GetMenuAction(cmd::ID_FILE_END_COMPARISON)->trigger();
    EXPECT_FALSE(comparison().IsComparing());
    EXPECT_FALSE(StatusNote()->isVisibleTo(frame()));
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_VIEW_DIFFERENCES_ONLY, true));
    EXPECT_FALSE(TreeItem({"VAULT", "OLDDIR"}).isValid());
    EXPECT_FALSE(dirView()->isRowHidden(TreeItem({"VAULT", "MAPS"}).row(), TreeItem({"VAULT"})));
    EXPECT_EQ(filesView()->GetShownFolder(), QStringLiteral("VAULT"));
    EXPECT_EQ(ListMarks({"VAULT"}), (Marks{{"ART", RowMark::None},
                                           {"MAPS", RowMark::None},
                                           {"NEWDIR", RowMark::None},
                                           {"EXTRA.BIN", RowMark::None},
                                           {"readme.txt", RowMark::None},
                                           {"case.txt", RowMark::None}}));
}

TEST_F(CompareTest, RemovedRowsAreRefusedByExtractOpenCopyAndTheEditMenu)
{
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_TRUE(Compare(oldPath));
    extractAnswer = Native(dir / "out");

    // The list: a removed file cannot be selected, opened or extracted.
    ListMarks({"VAULT", "ART"});
    filesView()->setFocus();
    const int gone = ListRow("GONE.TXT");
    const QModelIndex goneIndex = filesView()->GetListModel()->index(gone, 0);
    filesView()->selectionModel()->setCurrentIndex(goneIndex,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(filesView()->HasSelection());
    EXPECT_TRUE(filesView()->GetSelectedItems().Empty());
    EXPECT_EQ(filesView()->GetEntryToOpen(), nullptr);
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_OPEN_ITEM, true));
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_COPY_NAME, true));
    int openRequests = 0;
    QObject::connect(filesView(), &CFilesView::EntryOpenRequested, [&] { ++openRequests; });
    filesView()->OpenCurrentRow();
    EXPECT_EQ(openRequests, 0);
    frame()->OnCmdMsg(cmd::ID_FILE_EXTRACT);
    EXPECT_TRUE(extractedBy.empty());

    // A removed file beside one of the archive: only the archive's goes.
    const QModelIndex sky = filesView()->GetListModel()->index(ListRow("SKY.TGA"), 0);
    filesView()->selectionModel()->select(sky, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(filesView()->GetSelectedNames(), QStringList{"SKY.TGA"});

    // The tree: a removed folder shows its files but is no selection.
    dirView()->setFocus();
    ListMarks({"VAULT", "OLDDIR"});
    EXPECT_FALSE(dirView()->HasSelection());
    EXPECT_TRUE(dirView()->GetSelectedItems().Empty());
    frame()->OnCmdMsg(cmd::ID_FILE_EXTRACT);
    EXPECT_TRUE(extractedBy.empty());
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_COPY_PATH, true));
    // Nor is it a folder to delete or rename: the archive does not hold it.
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_EDIT_DELETE, true));
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_EDIT_RENAME, true));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(CompareTest, AChangeOrANewArchiveEndsTheComparison)
{
    ASSERT_TRUE(Start({demoPath}));
    ASSERT_TRUE(Compare(oldPath));
    std::string error;
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::Delete;
    change.path = "\\VAULT\\readme.txt";
    ASSERT_TRUE(doc()->ApplyChange(change, error)) << error;
    EXPECT_FALSE(comparison().IsComparing());
    EXPECT_FALSE(StatusNote()->isVisibleTo(frame()));
    EXPECT_FALSE(TreeItem({"VAULT", "OLDDIR"}).isValid());
    // With changes, there is nothing to compare until they are saved or dropped.
    EXPECT_FALSE(frame()->OnCmdMsg(cmd::ID_FILE_COMPARE, true));
    // Undone, the change leaves the change set's tree shown: comparing drops it.
    doc()->UndoChange();
    EXPECT_TRUE(frame()->OnCmdMsg(cmd::ID_FILE_COMPARE, true));
    ASSERT_TRUE(Compare(oldPath));
    EXPECT_EQ(doc()->GetChanges(), nullptr);
    EXPECT_TRUE(TreeItem({"VAULT", "OLDDIR"}).isValid());
    comparison().End();

    ASSERT_TRUE(Compare(oldPath));
    openAnswer = Native(otherPath);
    frame()->GetMenuAction(cmd::ID_FILE_OPEN)->trigger();
    EXPECT_FALSE(comparison().IsComparing());
    EXPECT_FALSE(StatusNote()->isVisibleTo(frame()));
    EXPECT_EQ(dirView()->GetTreeModel()->GetItemMark(TreeItem({"OTHER"})), RowMark::None);
}

TEST_F(CompareTest, FailuresAreSaidOnceWithThePath)
{
    ASSERT_TRUE(Start({demoPath}));
    // A file that does not open: nothing is compared.
    EXPECT_FALSE(Compare(dir / "missing.dat"));
    EXPECT_EQ(messages.messages(),
              std::vector<std::string>{"Could not open file " + dir / "missing.dat" + ": No such file or directory"});

    // The old archive says its file's bytes lie past its end: what was
    // compared before it is shown, and the failure said once.
    messages.clear();
    const std::string cut = dir / "cut.dat";
    ArchiveBuilder().Folder(0, "VAULT", 88).End(44).File(88, "readme.txt", 5, 5000).End(132).WriteTo(cut);
    ASSERT_TRUE(Compare(cut));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Could not read VAULT/readme.txt in " + cut +
                                                            ": the archive ends inside the file's data. The files "
                                                            "after it were not compared."});

    // A file of another kind is compared as what it reads as, and said to be no archive.
    messages.clear();
    const std::string text = dir / "notes.txt";
    WriteFileBytes(text, std::string(100, 'x'));
    ASSERT_TRUE(Compare(text));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].rfind("Not an archive: " + text + ": ", 0), 0u) << messages.messages()[0];
}

}  // namespace
