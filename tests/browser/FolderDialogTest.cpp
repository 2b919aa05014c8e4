// The folder chooser: a cut-down file dialog returning the folder it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "FolderDialog.h"
#include "PaneTestSupport.h"
#include "TestSupport.h"

namespace {

// Runs the folder chooser against a small temporary tree, finding its inner widgets by the object
// names Qt gives them. A test sets a directory, opens the chooser without blocking, then clicks
// its buttons; accepting writes the shown folder through the pointer given at construction, and
// cancelling leaves that string as it was. Rows arrive some time after a directory is set, so Row
// polls before a test clicks one. The last test instead goes through the blocking ChooseFolder
// call and answers it from a timer.
class FolderDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Two sibling folders and a file under "outer" let the tests tell a listed folder from a
        // file that must stay out.
        std::filesystem::create_directories(dir.path() / "outer" / "inner");
        std::filesystem::create_directories(dir.path() / "outer" / "other");
        WriteTextFile(dir / "outer/file.txt");
        // The chooser is built but not opened, so each test can set its starting directory first.
        chooser = std::make_unique<CFolderDialog>(&result);
    }

    static void WriteTextFile(const std::string& path) { std::ofstream(path) << "x"; }

    QPushButton* Button(QDialogButtonBox::StandardButton which)
    {
        // The role finds the button whatever its caption, which matters because Open is relabelled
        // "Select". Without a button box the answer is null.
        auto* box = chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return box ? box->button(which) : nullptr;
    }
    // The view that shows the folder: the detail view, or the list view.
    QAbstractItemView* List()
    {
        // Both views exist in the dialog, so visibility decides which one is in use.
        auto* details = chooser->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        if (details && details->isVisible())
            return details;
        return chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    }

    // The list's row for `name` once the folder has been read.
    QModelIndex Row(const QString& name)
    {
        // Stays invalid when the name has not turned up by the time the wait ends, so callers must
        // test it before clicking.
        QModelIndex found;
        WaitUntil([&] {
            // The view and its root are asked for again on each poll, because navigating changes
            // the root index.
            const QModelIndex root = List()->rootIndex();
            for (int row = 0; row < List()->model()->rowCount(root); ++row) {
                const QModelIndex index = List()->model()->index(row, 0, root);
                if (index.data().toString() == name)
                    found = index;
            }
            // Laid out, so that it can be clicked.
            return found.isValid() && !List()->visualRect(found).isEmpty();
        });
        return found;
    }

    // Members are destroyed in reverse order, so the chooser goes first, while the string it
    // points to and the folder on disk still exist.
    TempDir dir;
    // A marker that no folder path equals, so a test can tell "not written" from "written as
    // empty".
    QString result = QStringLiteral("untouched");
    std::unique_ptr<CFolderDialog> chooser;
};

TEST_F(FolderDialogTest, TitledChooseFolderWithSelectAndNoFileRows)
{
    chooser->setDirectory(QString::fromStdString(dir / "outer"));
    chooser->open();
    EXPECT_EQ(chooser->windowTitle(), "Choose folder");
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
    ASSERT_NE(Button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(Button(QDialogButtonBox::Open)->text(), "Select");
    for (const char* name : {"fileNameLabel", "fileNameEdit", "fileTypeLabel", "fileTypeCombo"}) {
        auto* row = chooser->findChild<QWidget*>(QLatin1String(name));
        // A missing widget must stop the test, or the hidden check below would have nothing to
        // look at.
        ASSERT_NE(row, nullptr) << name;
        EXPECT_FALSE(row->isVisible()) << name;
    }
    // "Select" beside "Cancel", tops level, below the list.
    QPushButton* select = Button(QDialogButtonBox::Open);
    QPushButton* cancel = Button(QDialogButtonBox::Cancel);
    // A widget's own position is relative to its parent, so both corners are mapped to the dialog
    // before they are compared.
    const QPoint selectAt = select->mapTo(chooser.get(), QPoint(0, 0));
    const QPoint cancelAt = cancel->mapTo(chooser.get(), QPoint(0, 0));
    EXPECT_EQ(selectAt.y(), cancelAt.y());
    EXPECT_LT(selectAt.x() + select->width(), cancelAt.x());
    EXPECT_LT(List()->mapTo(chooser.get(), QPoint(0, List()->height())).y(), cancelAt.y());
    // Folders only.
    EXPECT_TRUE(Row(QStringLiteral("inner")).isValid());
    // The absence of a name shows only when the polling runs out, so this line takes the full
    // wait. Finding "inner" first proves that the folder has been read.
    EXPECT_TRUE(Row(QStringLiteral("file.txt")).isValid() == false);
}

TEST_F(FolderDialogTest, SelectReturnsTheFolderNavigatedIntoNotTheOneSelectedInIt)
{
    chooser->setDirectory(QString::fromStdString(dir.path().string()));
    chooser->open();
    // Into "outer" by double-clicking it, then select "inner" without opening it.
    const QModelIndex outer = Row(QStringLiteral("outer"));
    ASSERT_TRUE(outer.isValid());
    DoubleClick(List()->viewport(), List()->visualRect(outer).center());
    // Searching for "inner" before the navigation has finished would look in the wrong folder.
    ASSERT_TRUE(WaitUntil([&] { return chooser->directory().dirName() == "outer"; }));
    const QModelIndex inner = Row(QStringLiteral("inner"));
    ASSERT_TRUE(inner.isValid());
    // A single click selects "inner" without entering it, so the shown folder and the selected one
    // now differ.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(inner).center());
    ASSERT_TRUE(Button(QDialogButtonBox::Open)->isEnabled());
    QTest::mouseClick(Button(QDialogButtonBox::Open), Qt::LeftButton);

    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    EXPECT_EQ(result, QString::fromStdString((dir.path() / "outer").string()));
}

TEST_F(FolderDialogTest, TheRootKeepsItsSeparator)
{
    // Removing a trailing separator here would leave an empty string, so the root is the one path
    // that must keep it.
    chooser->setDirectory(QStringLiteral("/"));
    chooser->open();
    QTest::mouseClick(Button(QDialogButtonBox::Open), Qt::LeftButton);
    EXPECT_EQ(result, "/");
}

TEST_F(FolderDialogTest, SelectAtComputerReturnsNothingAndKeepsTheChooserOpen)
{
    // Above the root the chooser shows "Computer", which is no folder: the
    // current directory must not come back in its place.
    chooser->setDirectory(QStringLiteral("/"));
    chooser->open();
    auto* up = chooser->findChild<QAbstractButton*>(QStringLiteral("toParentButton"));
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    // An invalid root index is how the view shows the level above "/"; the test is meaningless
    // unless that level was reached.
    ASSERT_FALSE(List()->rootIndex().isValid());
    QTest::mouseClick(Button(QDialogButtonBox::Open), Qt::LeftButton);
    EXPECT_EQ(result, "untouched");
    EXPECT_TRUE(chooser->isVisible());

    // Back in a folder, Select answers again.
    chooser->setDirectory(QString::fromStdString(dir / "outer"));
    // Select is pressed with no wait for rows, since the answer depends on the directory and not
    // on what is listed.
    QTest::mouseClick(Button(QDialogButtonBox::Open), Qt::LeftButton);
    EXPECT_EQ(result, QString::fromStdString(dir / "outer"));
}

TEST_F(FolderDialogTest, CancelLeavesTheResultAlone)
{
    chooser->open();
    QTest::mouseClick(Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(chooser->result(), QDialog::Rejected);
    EXPECT_EQ(result, "untouched");
}

TEST_F(FolderDialogTest, ChooseFolderReturnsTheFolderShownAndLeavesTheCurrentDirectoryAlone)
{
    std::filesystem::current_path(dir.path() / "outer");  // TempDir restores it
    QString shownFolder;
    // ChooseFolder blocks in its own event loop, so the answer is queued beforehand and runs once
    // that loop starts.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<CFolderDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        // Differs from the current directory "outer", so the two checks below cannot both pass on
        // the same path.
        shown->setDirectory(QString::fromStdString(dir / "outer/inner"));
        shownFolder = shown->directory().absolutePath();
        shown->accept();
    });
    EXPECT_EQ(CFolderDialog::ChooseFolder(nullptr), QString::fromStdString(dir / "outer/inner"));
    EXPECT_EQ(std::filesystem::current_path(), dir.path() / "outer");

    // Closing the window counts as cancelling, which gives no value at all and not an empty
    // string.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(CFolderDialog::ChooseFolder(nullptr), std::nullopt);
}

}  // namespace
