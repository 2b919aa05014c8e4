// The main window beyond the classic one, driven as a user would: a file
// that is no archive, opening the open archive again, dropping an archive,
// the filter field, the keyboard after F6, and the layout kept between runs.
#include "MainWindowFixture.h"

#include <filesystem>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QUrl>

#include "CommandIds.h"
#include "ElidedLabel.h"
#include "FileListModel.h"
#include "MainStatusBar.h"
#include "framework/Profile.h"

namespace {

using MainFrameFeaturesTest = MainWindowFixture;

// ClearAndSelect makes the item the only selected one as well as the current one. With a flag that
// selects nothing, only the current item would move.
void SelectTreeItem(CDirView* tree, const QModelIndex& item)
{
    tree->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
}

TEST_F(MainFrameFeaturesTest, AFileThatIsNoArchiveGivesOneBoxWithTheCount)
{
    // A text file: every 44 bytes read as a record of an unknown type.
    const std::string text = dir / "README";
    // 5720 bytes make exactly 130 records of 44, with no partial one at the end. A report for each
    // record would give 130 boxes, where the test allows one.
    WriteFileBytes(text, std::string(44 * 130, 'x'));
    ASSERT_TRUE(Start({demoPath}));
    // Set before the key press, since the open asks for it and the checks below do not wait.
    openAnswer = Native(text);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_EQ(messages.messages().size(), 1u);
    // With a start position of 0, rfind can match only at the front, so this is a starts-with test
    // and leaves the rest of the text open.
    EXPECT_EQ(messages.messages().front().rfind("Unknown file type encountered.", 0), 0u) << messages.messages().front();
    EXPECT_EQ(doc()->m_pArchive->GetArchiveName(), "README");
}

TEST_F(MainFrameFeaturesTest, OpeningTheArchiveAlreadyOpenChangesNothing)
{
    ASSERT_TRUE(Start({demoPath}));
    // Serves as an identity and is only compared, never followed: a reload would put another
    // archive object in the document.
    const CArchiveFile* archive = doc()->m_pArchive.get();
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    SelectTreeItem(dirView(), dirView()->GetTreeModel()->index(0, 0, top));
    const int rows = filesView()->model()->rowCount();
    ASSERT_GT(rows, 0);

    openAnswer = Native(demoPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(doc()->m_pArchive.get(), archive);
    EXPECT_EQ(filesView()->model()->rowCount(), rows);
    EXPECT_TRUE(dirView()->selectionModel()->hasSelection());
    EXPECT_TRUE(messages.messages().empty());
}

// A modder repacks the archive under the same name and opens it again: the
// window shows the new contents.
TEST_F(MainFrameFeaturesTest, OpeningARebuiltArchiveAgainShowsItsNewContents)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string rebuilt = dir / "rebuilt.dat";
    WriteFileBytes(rebuilt, BuildArchiveBytes({FolderNode("REPACKED", {})}));
    // The rename puts another file under the same path in one step, so the path alone cannot tell
    // that the contents are new.
    std::filesystem::rename(rebuilt, demoPath);
    openAnswer = Native(demoPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(doc()->m_pArchive->GetRootFolder()->GetName(), "REPACKED");
    // The tree is checked besides the document, as it could still show the old folders. Its top
    // row stands for the archive, and the folders are that row's children.
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    EXPECT_EQ(dirView()->GetItemText(dirView()->GetTreeModel()->index(0, 0, top)), QStringLiteral("REPACKED"));
    EXPECT_TRUE(messages.messages().empty());
}

// The file changes while it is shown: when the window comes to the front,
// it offers to read it again, once for each change.
TEST_F(MainFrameFeaturesTest, AnArchiveChangedOnDiskIsOfferedForReloadOnActivation)
{
    ASSERT_TRUE(Start({demoPath}));
    const std::string question = demoPath + " has changed on disk. Reload it?";
    EXPECT_FALSE(frame()->OfferReload());  // unchanged: nothing to ask
    EXPECT_TRUE(messages.messages().empty());

    WriteFileBytes(demoPath, BuildArchiveBytes({FolderNode("SECOND", {})}));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(frame(), &activate);
    // The question may come after the event has been handled, so it is waited for.
    ASSERT_TRUE(WaitUntil([&] { return !messages.messages().empty(); }));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    // The box is answered with no here, as the answer becomes yes only further down, so the folder
    // read at the start stays.
    EXPECT_EQ(doc()->m_pArchive->GetRootFolder()->GetName(), "VAULT");
    EXPECT_FALSE(frame()->OfferReload());  // declined: not asked again for the same change
    EXPECT_EQ(messages.messages().size(), 1u);

    messages.clear();
    messages.answer = true;
    // A further write is a new change, so the earlier refusal no longer counts and the question
    // must come exactly once more.
    WriteFileBytes(demoPath, BuildArchiveBytes({FolderNode("THIRD", {FileNode("c.txt", "C")})}));
    EXPECT_TRUE(frame()->OfferReload());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{question});
    EXPECT_EQ(doc()->m_pArchive->GetRootFolder()->GetName(), "THIRD");
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    EXPECT_EQ(dirView()->GetItemText(dirView()->GetTreeModel()->index(0, 0, top)), QStringLiteral("THIRD"));
}

// The status line belongs to the archive shown: the damage its load met,
// cut to the room there is, and nothing of the archive before.
TEST_F(MainFrameFeaturesTest, TheStatusLineSaysTheDamageOfTheArchiveShown)
{
    const std::string cut = dir / "Cut.dat";
    // The three records begin at 0, 44 and 88 and would end at 132. Cutting at 110 leaves 22 bytes
    // of the third, which is why the note names offset 88.
    WriteFileBytes(cut, ArchiveBuilder().Folder(0, "R", 88).End(44).End(88).bytes().substr(0, 110));
    ASSERT_TRUE(Start({cut}));
    QLabel* note = frame()->GetStatusBar()->GetArchiveNote();
    EXPECT_TRUE(note->isVisible());
    // The label's own text may be shortened to fit, so the whole sentence is asked of ElidedLabel.
    // The static_cast is valid only as long as the status bar creates the note as that class.
    EXPECT_EQ(static_cast<ElidedLabel*>(note)->GetFullText(),
              "Damaged archive: the file ends inside a listing at offset 88: the rest was not read");
    EXPECT_EQ(note->toolTip(), static_cast<ElidedLabel*>(note)->GetFullText());
    EXPECT_TRUE(messages.messages().empty());  // no box: what was read is shown

    openAnswer = Native(demoPath);
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    // isHidden is true only for a widget that was itself hidden, while isVisible is also false
    // when just a parent is not shown.
    EXPECT_TRUE(note->isHidden());
}

TEST_F(MainFrameFeaturesTest, AnArchiveDroppedOnTheWindowIsOpened)
{
    ASSERT_TRUE(Start({demoPath}));
    // A drop on the window outside the panes (toolbar, status bar): the
    // panes offer their own menu (DropAndPutBackTest).
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Native(otherPath))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &drop);
    ASSERT_TRUE(WaitUntil([&] { return doc()->m_pArchive->GetArchiveName() == "Other.dat"; }));
    EXPECT_EQ(dirView()->GetItemText(dirView()->GetTreeModel()->index(0, 0)), QStringLiteral("OTHER.DAT"));

    // Text, or several files, is not taken.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(Native(otherPath)), QUrl::fromLocalFile(Native(demoPath))});
    QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(frame(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(MainFrameFeaturesTest, CtrlFOpensAFilterThatNarrowsTheListAndEscapeClosesIt)
{
    ASSERT_TRUE(Start({demoPath}));
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    SelectTreeItem(dirView(), dirView()->GetTreeModel()->index(0, 0, top));  // VAULT: MAPS, readme.txt
    ASSERT_EQ(filesView()->model()->rowCount(), 2);
    QLineEdit* filter = frame()->GetFilterEdit();
    EXPECT_FALSE(filter->isVisible());

    Press(QKeySequence(Qt::CTRL | Qt::Key_F));
    ASSERT_TRUE(filter->isVisible());
    EXPECT_TRUE(filter->hasFocus());
    // Typed in capitals to show that the filter ignores case: READ finds readme.txt and leaves out
    // MAPS.
    QTest::keyClicks(filter, QStringLiteral("READ"));
    ASSERT_EQ(filesView()->model()->rowCount(), 1);
    EXPECT_EQ(filesView()->model()->index(0, 0).data().toString(), QStringLiteral("readme.txt"));
    EXPECT_TRUE(messages.messages().empty());

    // Down goes into the narrowed list, with its first row.
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_TRUE(filesView()->hasFocus());

    Press(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Escape must do three things: hide the field, hand the focus to the list and lift the filter,
    // which takes the list from 1 row back to 2.
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_FALSE(filter->isVisible());
    EXPECT_TRUE(filesView()->hasFocus());
    EXPECT_EQ(filesView()->model()->rowCount(), 2);
}

TEST_F(MainFrameFeaturesTest, TheFirstDownAfterF6SelectsTheFirstRow)
{
    ASSERT_TRUE(Start({demoPath}));
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    const QModelIndex vault = dirView()->GetTreeModel()->index(0, 0, top);
    dirView()->setFocus();
    SelectTreeItem(dirView(), vault);
    ASSERT_EQ(frame()->GetActiveView(), dirView());
    Press(QKeySequence(Qt::Key_F6));
    ASSERT_TRUE(filesView()->hasFocus());
    // A Qt item view that gets the focus without a current row makes the first one current but
    // does not select it. A plain Down would then go to row 1 and pass over row 0.
    Press(QKeySequence(Qt::Key_Down));
    QModelIndexList selected = filesView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);
    Press(QKeySequence(Qt::Key_Down));
    selected = filesView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);
}

TEST_F(MainFrameFeaturesTest, WindowSizeSplitterAndColumnWidthsAreKeptBetweenRuns)
{
    // A setting from outside the window's section, to show that saving the layout leaves it alone.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("ExtractDir"), QStringLiteral("/kept"));
    ASSERT_TRUE(Start());
    frame()->resize(700, 450);
    frame()->GetSplitter()->setSizes({230, 470});
    // Read back rather than taken as 230, because the splitter's handle needs room too and the
    // sizes asked for are adjusted to fit.
    const int treeWidth = frame()->GetSplitter()->sizes().value(0);
    QHeaderView* header = filesView()->header();
    header->resizeSection(FileListModel::NameColumn, 150);
    header->resizeSection(FileListModel::SizeColumn, 90);
    header->resizeSection(FileListModel::TypeColumn, 70);
    frame()->close();
    app->ExitInstance();
    // Ends the first run. The header pointer belongs to it, so the second run's widgets are
    // fetched anew.
    app.reset();

    EXPECT_EQ(GetProfileString(QStringLiteral("Window"), QStringLiteral("Width")), QStringLiteral("700"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("ExtractDir")), QStringLiteral("/kept"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame()->size(), QSize(700, 450));
    EXPECT_EQ(frame()->GetSplitter()->sizes().value(0), treeWidth);
    EXPECT_EQ(filesView()->header()->sectionSize(FileListModel::NameColumn), 150);
    EXPECT_EQ(filesView()->header()->sectionSize(FileListModel::SizeColumn), 90);
    EXPECT_EQ(filesView()->header()->sectionSize(FileListModel::TypeColumn), 70);
    EXPECT_EQ(app->m_strExtractDir, QStringLiteral("/kept"));
}

TEST_F(MainFrameFeaturesTest, ValuesThatCannotBeRightAreIgnored)
{
    // The layout of a first start, with nothing kept.
    auto layout = [this] {
        // The widgets are looked up at each call, so the same lambda measures the window of
        // whichever run is current.
        const QHeaderView* header = filesView()->header();
        return std::vector<int>{frame()->width(),
                                frame()->height(),
                                frame()->GetSplitter()->sizes().value(0),
                                header->sectionSize(FileListModel::NameColumn),
                                header->sectionSize(FileListModel::SizeColumn),
                                header->sectionSize(FileListModel::TypeColumn)};
    };
    ASSERT_TRUE(Start());
    const std::vector<int> first = layout();
    app.reset();

    // Whatever the first run stored goes, so that only the bad values are there to be read.
    QSettings().clear();
    for (const char* entry : {"Width", "Height", "TreeWidth", "NameWidth", "SizeWidth", "TypeWidth"})
        WriteProfileString(QStringLiteral("Window"), QLatin1String(entry), QStringLiteral("-5"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(layout(), first);
    // Equality alone would also hold if a size were 0 in both runs, as with a collapsed pane.
    for (const int size : first)
        EXPECT_GT(size, 0);
}

}  // namespace
