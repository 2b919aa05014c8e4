// Editing the open archive through the window, offscreen: the Edit menu's
// commands and keys, the views showing the changes, undo and redo.
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUndoStack>

#include "ArchiveEditor.h"
#include "EditCommands.h"
#include "ElidedLabel.h"
#include "FileListModel.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "PreviewPane.h"
#include "SourcePrompt.h"

namespace {

class EditingTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        previousSources = SetSourcePrompt([this](QWidget*, SourceKind kind, const QString&) {
            askedKinds.push_back(kind);
            return sourcesAnswer;
        });
    }
    void TearDown() override
    {
        SetSourcePrompt(previousSources);
        MainWindowFixture::TearDown();
    }

    // Opens the demo archive with VAULT chosen in the tree and the list active.
    void OpenVault()
    {
        ASSERT_TRUE(Start({demoPath}));
        ClickVaultInTree();
        frame()->SetActiveView(filesView());
        filesView()->setFocus();
    }

    // The list's names as shown, in order.
    QStringList ListNames() const
    {
        QStringList names;
        const FileListModel* model = filesView()->GetListModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->GetItemText(row, FileListModel::NameColumn));
        return names;
    }
    int ListRow(const QString& name) const { return static_cast<int>(ListNames().indexOf(name)); }
    void SelectListRow(const QString& name)
    {
        const QModelIndex index = filesView()->model()->index(ListRow(name), 0);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        filesView()->selectionModel()->setCurrentIndex(index,
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QString Tip(const QString& name) const
    {
        return filesView()->model()->index(ListRow(name), 0).data(Qt::ToolTipRole).toString();
    }
    RowMark Mark(const QString& name) const { return filesView()->GetListModel()->GetMark(ListRow(name)); }
    QString ChangeCount() const
    {
        const QLabel* count = frame()->GetStatusBar()->GetChangeCount();
        return count && count->isVisibleTo(frame()) ? count->text() : QString();
    }
    QString MenuText(int id) const { return frame()->GetMenuAction(id)->text(); }
    // Types `name` into the editor F2 opened in the list and commits it.
    void TypeName(const QString& name)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on a queued call, and the window takes the name on another.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }
    std::string Selected() const { return dirView()->GetSelectedFolderPath(); }

    QStringList sourcesAnswer;
    std::vector<SourceKind> askedKinds;
    SourcePrompt previousSources;
};

TEST_F(EditingTest, DeleteUndoAndRedoGoThroughTheWindowsStack)
{
    OpenVault();
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "readme.txt"}));
    EXPECT_FALSE(frame()->GetMenuAction(cmd::ID_EDIT_UNDO)->isEnabled());
    SelectListRow("readme.txt");
    Press(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(ListNames(), (QStringList{"MAPS"}));
    EXPECT_EQ(ChangeCount(), "1 change");
    EXPECT_EQ(MenuText(cmd::ID_EDIT_UNDO), "&Undo Delete readme.txt\tCtrl+Z");
    EXPECT_EQ(Selected(), "\\VAULT");

    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "readme.txt"}));
    EXPECT_EQ(ChangeCount(), "");
    EXPECT_EQ(MenuText(cmd::ID_EDIT_REDO), "&Redo Delete readme.txt\tCtrl+Y");
    EXPECT_EQ(Mark("readme.txt"), RowMark::None);
    // Both redo keys, with an undo between.
    Press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(ListNames(), (QStringList{"MAPS"}));
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(ListNames(), (QStringList{"MAPS"}));

    // Several rows are one step; the tree's folder, the nearest live one
    // when it goes.
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    filesView()->selectAll();
    Press(QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(ListNames().isEmpty());
    EXPECT_EQ(ChangeCount(), "2 changes");
    EXPECT_EQ(MenuText(cmd::ID_EDIT_UNDO), "&Undo Delete 2 items\tCtrl+Z");
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "readme.txt"}));

    ClickVaultInTree();
    frame()->OnCmdMsg(cmd::ID_EDIT_DELETE);
    EXPECT_EQ(Selected(), "\\");
    EXPECT_EQ(dirView()->GetTreeModel()->rowCount(dirView()->GetTreeModel()->index(0, 0)), 0);
    EXPECT_EQ(ListNames(), (QStringList{"TOP.TXT"}));  // the top-level listing
    frame()->OnCmdMsg(cmd::ID_EDIT_UNDO);
    EXPECT_EQ(ListNames(), (QStringList{"VAULT", "TOP.TXT"}));
    EXPECT_EQ(dirView()->GetTreeModel()->rowCount(dirView()->GetTreeModel()->index(0, 0)), 1);

    // Discarding them all, or another archive, empties the stack; the
    // archive's tree comes back with the folder still selected.
    doc()->DiscardChanges();
    EXPECT_FALSE(frame()->GetEditor()->Stack().canRedo());
    EXPECT_EQ(ChangeCount(), "");
    EXPECT_EQ(Selected(), "\\");
    EXPECT_EQ(dirView()->GetTreeModel()->GetItemNode(dirView()->GetSelectedItem()), nullptr);
    ClickVaultInTree();
    frame()->OnCmdMsg(cmd::ID_EDIT_DELETE);
    EXPECT_EQ(ChangeCount(), "1 change");
    ASSERT_TRUE(doc()->OnOpenDocument(otherPath));
    EXPECT_FALSE(frame()->GetEditor()->Stack().canUndo());
    EXPECT_EQ(ChangeCount(), "");
    ClickVaultInTree();  // OTHER, the new archive's root
    filesView()->setFocus();
    SelectListRow("b.txt");
    Press(QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(ListNames().isEmpty());
    EXPECT_EQ(MenuText(cmd::ID_EDIT_UNDO), "&Undo Delete b.txt\tCtrl+Z");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EditingTest, RenameInPlaceTakesTheNameOrSaysWhyNot)
{
    OpenVault();
    SelectListRow("readme.txt");
    Press(QKeySequence(Qt::Key_F2));
    TypeName("notes.txt");
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "notes.txt"}));
    EXPECT_EQ(Mark("notes.txt"), RowMark::Changed);
    EXPECT_EQ(Tip("notes.txt"), "Renamed from readme.txt");
    EXPECT_EQ(MenuText(cmd::ID_EDIT_UNDO), "&Undo Rename readme.txt\tCtrl+Z");
    // The row stays selected under its new name.
    EXPECT_EQ(filesView()->GetSelectedNames(), QStringList{"notes.txt"});

    const struct {
        QString name;
        std::string message;
    } refused[] = {
        {"MAPS", "Exists already in the archive: \\VAULT\\MAPS"},
        {"a\\b", "Name holds a backslash: a\\b"},
        {"a/b", "Name holds a slash: a/b"},
    };
    for (const auto& one : refused) {
        messages.clear();
        SelectListRow("notes.txt");
        Press(QKeySequence(Qt::Key_F2));
        TypeName(one.name);
        EXPECT_EQ(messages.messages(), std::vector<std::string>{one.message});
        EXPECT_EQ(ListNames(), (QStringList{"MAPS", "notes.txt"})) << one.name.toStdString();
    }
    EXPECT_EQ(ChangeCount(), "1 change");

    // A folder in the tree, which keeps it selected under its new name.
    messages.clear();
    ClickVaultInTree();
    Press(QKeySequence(Qt::Key_F2));
    TypeName("STORE");
    EXPECT_EQ(Selected(), "\\STORE");
    EXPECT_EQ(dirView()->GetSelectedItem().data(Qt::ToolTipRole).toString(), "STORE\nRenamed from VAULT");
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "notes.txt"}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EditingTest, TheFolderShownRenamedFirstStaysShown)
{
    // The tree and the list find their folder under its new name, though
    // their place was the archive's path.
    OpenVault();
    ClickVaultInTree();
    Press(QKeySequence(Qt::Key_F2));
    TypeName("STORE");
    EXPECT_EQ(Selected(), "\\STORE");
    EXPECT_EQ(filesView()->GetShownFolderPath(), "\\STORE");
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "readme.txt"}));
}

TEST_F(EditingTest, TheFirstChangeKeepsTheTreesFoldersOpen)
{
    // The folders open in the archive's tree stay open in the changes' tree,
    // one renamed by that first change too.
    OpenVault();
    const auto vaultItem = [this] {
        return dirView()->GetTreeModel()->index(0, 0, dirView()->GetTreeModel()->index(0, 0));
    };
    for (const bool renameVault : {false, true}) {
        doc()->DiscardChanges();
        ClickVaultInTree();
        dirView()->expand(vaultItem());
        if (renameVault) {
            Press(QKeySequence(Qt::Key_F2));
            TypeName("STORE");
        } else {
            filesView()->setFocus();
            SelectListRow("readme.txt");
            Press(QKeySequence(Qt::Key_Delete));
        }
        ASSERT_EQ(ChangeCount(), "1 change");
        EXPECT_TRUE(dirView()->isExpanded(vaultItem())) << renameVault;
        EXPECT_EQ(dirView()->GetFolderPath(vaultItem()), renameVault ? "\\STORE" : "\\VAULT");
    }
}

TEST_F(EditingTest, NewFolderAddAndReplaceMarkWhatTheyChanged)
{
    OpenVault();
    const std::string added = (dir / "forest.ini");
    WriteFileBytes(added, "[forest]");
    const std::string other = (dir / "other.map");
    WriteFileBytes(other, "BBBB");

    frame()->OnCmdMsg(cmd::ID_EDIT_NEW_FOLDER);
    // Its rename has started: Escape keeps the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    frame()->OnCmdMsg(cmd::ID_EDIT_NEW_FOLDER);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "New Folder", "New Folder (2)", "readme.txt"}));
    EXPECT_EQ(Mark("New Folder"), RowMark::Added);
    EXPECT_EQ(Tip("New Folder"), "Added as a new folder");

    sourcesAnswer = {Native(added)};
    frame()->OnCmdMsg(cmd::ID_EDIT_ADD_FILES);
    EXPECT_EQ(Mark("forest.ini"), RowMark::Added);
    EXPECT_EQ(Tip("forest.ini"), "Added from " + Native(added));
    EXPECT_EQ(MenuText(cmd::ID_EDIT_UNDO), "&Undo Add forest.ini\tCtrl+Z");

    ClickVaultInTree();
    // Into MAPS, shown from its folder row, where a.map is replaced.
    filesView()->setFocus();
    frame()->SetActiveView(filesView());
    SelectListRow("MAPS");
    filesView()->OpenCurrentRow();
    EXPECT_EQ(filesView()->GetShownFolderPath(), "\\VAULT\\MAPS");
    SelectListRow("a.map");
    sourcesAnswer = {Native(other)};
    frame()->OnCmdMsg(cmd::ID_EDIT_REPLACE);
    EXPECT_EQ(Mark("a.map"), RowMark::Changed);
    EXPECT_EQ(Tip("a.map"), "Replaced by " + Native(other));
    EXPECT_EQ(filesView()->GetCounts().selected, 1);
    EXPECT_EQ(ChangeCount(), "4 changes");
    EXPECT_EQ(askedKinds, (std::vector<SourceKind>{SourceKind::Files, SourceKind::Replacement}));

    // Enter cannot open a file whose bytes come from disk, and says so.
    messages.clear();
    filesView()->OpenCurrentRow();
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Cannot open a.map while the archive has changes: only "
                                                            "files whose data are still the archive's can be opened."});
    messages.clear();

    // Extract takes files whose data are the archive's only.
    extractAnswer = Native((dir / "out"));
    frame()->OnCmdMsg(cmd::ID_FILE_EXTRACT);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0],
              "Cannot extract a.map while the archive has changes: only files whose data "
              "are still the archive's can be extracted.");
    // So does the tree's folder.
    messages.clear();
    ClickVaultInTree();
    frame()->OnCmdMsg(cmd::ID_FILE_EXTRACT);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Cannot extract VAULT while the archive has changes: only "
                                                            "files whose data are still the archive's can be "
                                                            "extracted."});
    EXPECT_TRUE(extractedBy.empty());

    // A refused add shows its reason once and changes nothing.
    messages.clear();
    sourcesAnswer = {Native((dir / "missing.txt"))};
    frame()->OnCmdMsg(cmd::ID_EDIT_ADD_FILES);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(ChangeCount(), "4 changes");
}

TEST_F(EditingTest, AllFoldersFindsOnlyTheFilesTheChangesKeep)
{
    // All folders searches the archive as read: a file the changes delete,
    // replace, rename or move away is not found, and is again once undone.
    OpenVault();
    const std::string replacement = dir / "new.map";
    WriteFileBytes(replacement, "NEW");
    FindAnywhereView* find = frame()->GetFindAnywhereView();
    const auto found = [find] {
        QStringList names;
        const FindResultsModel* results = find->GetResultsModel();
        for (int row = 0; row < results->rowCount(); ++row)
            names.append(results->index(row, FindResultsModel::NameColumn).data().toString());
        names.sort();
        return names;
    };
    find->Search(".");
    ASSERT_EQ(found(), (QStringList{"TOP.TXT", "a.map", "readme.txt"}));

    const auto change = [](ArchiveChange::Kind kind, std::string path, std::string to = {},
                           std::vector<std::string> sources = {}) {
        ArchiveChange made;
        made.kind = kind;
        made.path = std::move(path);
        made.to = std::move(to);
        made.sources = std::move(sources);
        return made;
    };
    const struct {
        ArchiveChange change;
        QStringList left;
    } cases[] = {
        {change(ArchiveChange::Kind::Delete, "\\VAULT\\readme.txt"), {"TOP.TXT", "a.map"}},
        {change(ArchiveChange::Kind::Rename, "\\VAULT\\readme.txt", "\\VAULT\\notes.txt"), {"TOP.TXT", "a.map"}},
        {change(ArchiveChange::Kind::Rename, "\\VAULT\\MAPS", "\\VAULT\\LEVELS"), {"TOP.TXT", "readme.txt"}},
        {change(ArchiveChange::Kind::Replace, "\\VAULT\\MAPS\\a.map", {}, {replacement}), {"TOP.TXT", "readme.txt"}},
        {change(ArchiveChange::Kind::Add, "\\VAULT", {}, {replacement}), {"TOP.TXT", "a.map", "readme.txt"}},
    };
    for (const auto& one : cases) {
        ASSERT_TRUE(frame()->GetEditor()->Make(one.change, "step")) << one.change.path;
        EXPECT_EQ(found(), one.left) << one.change.path;
        frame()->OnCmdMsg(cmd::ID_EDIT_UNDO);
        EXPECT_EQ(found(), (QStringList{"TOP.TXT", "a.map", "readme.txt"})) << one.change.path;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EditingTest, ThePreviewShowsTheBytesAFileIsReplacedBy)
{
    // A file replaced has its bytes on disk: the preview shows those, and
    // the archive's again once undone; gone from disk, it says why.
    OpenVault();
    const std::string replacement = dir / "new.txt";
    WriteFileBytes(replacement, "replaced");
    PreviewPane* preview = frame()->GetPreview();
    frame()->SetPreviewShown(true);
    SelectListRow("readme.txt");
    const auto shows = [preview](const QString& text) {
        return WaitUntil([preview, text] {
            return preview->GetPage() == PreviewPane::Page::Text && preview->GetTextView()->toPlainText() == text;
        });
    };
    ASSERT_TRUE(shows("hello"));

    sourcesAnswer = {Native(replacement)};
    frame()->OnCmdMsg(cmd::ID_EDIT_REPLACE);
    EXPECT_TRUE(shows("replaced"));
    EXPECT_EQ(preview->GetEntryLine()->GetFullText(), "8 bytes, from " + Native(replacement));
    frame()->OnCmdMsg(cmd::ID_EDIT_UNDO);
    EXPECT_TRUE(shows("hello"));

    std::filesystem::remove(replacement);
    frame()->OnCmdMsg(cmd::ID_EDIT_REDO);
    EXPECT_EQ(preview->GetPage(), PreviewPane::Page::Problem);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EditingTest, ARefusedChangeOfManyChangesNothing)
{
    OpenVault();
    SelectListRow("readme.txt");
    frame()->OnCmdMsg(cmd::ID_EDIT_DELETE);
    frame()->OnCmdMsg(cmd::ID_EDIT_UNDO);
    ASSERT_TRUE(frame()->GetEditor()->Stack().canRedo());

    // The second fails after the first was made: the first is taken back,
    // and the step undone before is gone, from the stack as from the document.
    std::vector<ArchiveChange> deletes(2);
    deletes[0].path = "\\VAULT\\MAPS";
    deletes[1].path = "\\VAULT\\gone.txt";
    EXPECT_FALSE(frame()->GetEditor()->MakeAll(deletes, "Delete 2 items"));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Not in the archive: \\VAULT\\gone.txt"});
    EXPECT_EQ(ListNames(), (QStringList{"MAPS", "readme.txt"}));
    EXPECT_FALSE(doc()->HasChanges());
    EXPECT_FALSE(frame()->GetEditor()->Stack().canRedo());
    EXPECT_FALSE(frame()->GetEditor()->Stack().canUndo());

    // The stack and the document go on in step.
    SelectListRow("MAPS");
    Press(QKeySequence(Qt::Key_Delete));
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(ListNames(), (QStringList{"readme.txt"}));
    EXPECT_EQ(ChangeCount(), "1 change");
}

}  // namespace
