// The main window's additions around the list: the preview (F3), "All
// folders" (Ctrl+Shift+F) with its jump to a file and "Containing text"
// beside it, the counts in the status bar, and a window that fits the screen
// with status texts that never widen it.
#include <atomic>
#include <thread>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include "ArchiveFile.h"
#include "CommandIds.h"
#include "ContentScan.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "MainStatusBar.h"
#include "MainWindowFixture.h"
#include "NameSearch.h"
#include "PreviewPane.h"
#include "WindowPlacement.h"
#include "framework/Profile.h"

namespace {

class MainFramePreviewTest : public MainWindowFixture {
protected:
    // Gives each result as one string with its cells joined by a bar. An empty cell keeps its
    // place: a.map gives "a.map|0KB||\VAULT\MAPS", where the third of the four columns has no
    // text.
    QStringList ResultRows()
    {
        FindResultsModel* model = frame()->GetFindAnywhereView()->GetResultsModel();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < FindResultsModel::ColumnCount; ++column)
                cells.append(model->index(row, column).data().toString());
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
};

TEST_F(MainFramePreviewTest, F3ShowsThePreviewOfTheCurrentFileAndTheStateIsKept)
{
    ASSERT_TRUE(Start({demoPath}));
    PreviewPane* preview = frame()->GetPreview();
    EXPECT_TRUE(preview->isHidden());
    const QModelIndex top = dirView()->GetTreeModel()->index(0, 0);
    dirView()->selectionModel()->setCurrentIndex(dirView()->GetTreeModel()->index(0, 0, top),
                                                 QItemSelectionModel::ClearAndSelect);  // VAULT: MAPS, readme.txt
    filesView()->setFocus();
    Press(QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(frame()->GetMenuAction(cmd::ID_VIEW_PREVIEW)->isChecked());
    // Row 0 is the folder MAPS, so row 1 is readme.txt, the file whose text the preview has to
    // show.
    filesView()->selectionModel()->setCurrentIndex(filesView()->model()->index(1, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The preview fills in some time after the selection changes, so its page is waited for before
    // the text is read.
    ASSERT_TRUE(WaitUntil([&] { return preview->GetPage() == PreviewPane::Page::Text; }));
    EXPECT_EQ(preview->GetTextView()->toPlainText(), QStringLiteral("hello"));
    // The folder counts as an item: MAPS and readme.txt make two, and the 5 bytes are those of
    // "hello".
    EXPECT_EQ(frame()->GetStatusBar()->GetCountsLabel()->text(), QStringLiteral("2 items, 1 selected (5 bytes)"));

    frame()->GetMenuAction(cmd::ID_VIEW_PREVIEW_BELOW)->trigger();
    EXPECT_EQ(frame()->GetPreviewSplitter()->orientation(), Qt::Vertical);
    frame()->close();
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start());
    // isVisibleTo asks whether the preview would show whenever its window does, so the answer does
    // not hang on the window being on screen. The pointer from the first run is no longer valid
    // and is fetched again.
    EXPECT_TRUE(frame()->GetPreview()->isVisibleTo(frame()));
    EXPECT_EQ(frame()->GetPreviewSplitter()->orientation(), Qt::Vertical);
}

TEST_F(MainFramePreviewTest, AllFoldersFindsFilesEverywhereAndEnterGoesToOne)
{
    // Replaces the demo archive before the window opens it. The names lie at two depths, and \xC4
    // is the single Windows-1252 byte for the capital that the typed letter has to find.
    WriteFileBytes(
        demoPath,
        BuildArchiveBytes({FolderNode(
            "VAULT", {FolderNode("MAPS", {FileNode("a.map", "AAA"), FolderNode("OLD", {FileNode("\xC4.MAP", "x")})}),
                      FolderNode("SOUND", {FileNode("a.wav", "w")}), FileNode("readme.txt", "hello")})}));
    ASSERT_TRUE(Start({demoPath}));
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    EXPECT_TRUE(frame()->GetAllFoldersBox()->isChecked());
    EXPECT_TRUE(frame()->GetFilterEdit()->hasFocus());
    // Of the four files only a.map and the one in OLD contain ".m"; a.wav and readme.txt do not.
    QTest::keyClicks(frame()->GetFilterEdit(), QString::fromUtf8(".m"));
    // Case folding covers the accented capitals too: "ä" finds "Ä.MAP".
    EXPECT_EQ(ResultRows(),
              (QStringList{"a.map|0KB||\\VAULT\\MAPS", QString::fromUtf8("\xC3\x84.MAP|0KB||\\VAULT\\MAPS\\OLD")}));
    // The field now holds ".map", which narrows the running search without losing either of the
    // two results.
    QTest::keyClicks(frame()->GetFilterEdit(), QStringLiteral("ap"));
    EXPECT_EQ(ResultRows().size(), 2);
    frame()->GetFilterEdit()->clear();
    frame()->GetFilterEdit()->insert(QString::fromUtf8("\xC3\xA4"));  // typed as a user would, past QTest's ASCII keys
    ASSERT_EQ(ResultRows().size(), 1);
    // The only result is selected without a click, which is what lets Enter go straight to it. Its
    // content is the one byte "x".
    EXPECT_EQ(frame()->GetStatusBar()->GetCountsLabel()->text(), QStringLiteral("1 item, 1 selected (1 byte)"));

    // Enter goes to the file in its folder: the tree shows OLD, the list selects the file.
    QTest::keyClick(frame()->GetFilterEdit(), Qt::Key_Return);
    EXPECT_FALSE(frame()->GetAllFoldersBox()->isChecked());
    EXPECT_FALSE(frame()->GetFilterEdit()->isVisible());
    EXPECT_EQ(dirView()->GetItemText(dirView()->m_selectedItem), QStringLiteral("OLD"));
    // Guards the next line, which follows the entry.
    ASSERT_TRUE(filesView()->GetCurrentEntry());
    // The entry keeps the raw archive byte, while the result rows above hold the same name
    // converted to Unicode.
    EXPECT_EQ(filesView()->GetCurrentEntry()->GetName(), "\xC4.MAP");
    EXPECT_EQ(filesView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(filesView()->hasFocus());
}

TEST_F(MainFramePreviewTest, ContainingTextSearchesAllFoldersEscapeStopsItFirstAndEnterGoesToTheFile)
{
    ASSERT_TRUE(Start({demoPath}));
    FindAnywhereView* results = frame()->GetFindAnywhereView();
    results->restartDelay = std::chrono::milliseconds(0);
    QLineEdit* edit = frame()->GetFilterEdit();
    Press(QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::mouseClick(frame()->GetContainingTextBox(), Qt::LeftButton);
    EXPECT_TRUE(frame()->GetAllFoldersBox()->isChecked());
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Find text in files"));
    EXPECT_TRUE(edit->hasFocus());

    // Held before its first piece until told to stop, a search goes on until
    // Escape; a second Escape closes the filter.
    std::atomic<bool> held{false};
    results->GetContentScan().beforePiece = [&](std::uint32_t, const std::atomic<bool>& cancelled) {
        held.store(true);
        while (!cancelled.load())
            std::this_thread::yield();
    };
    QTest::keyClicks(edit, QStringLiteral("o"));
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !results->IsSearchingContents(); }));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(results->GetContentProgress().cancelled);
    results->GetContentScan().beforePiece = nullptr;
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(frame()->GetAllFoldersBox()->isChecked());
    EXPECT_FALSE(frame()->GetContainingTextBox()->isChecked());

    // The files holding "HELL" (readme.txt's "hello"), counted as they come;
    // Enter goes to the current one in its folder.
    Press(QKeySequence(Qt::CTRL | Qt::Key_F));
    frame()->GetContainingTextBox()->setChecked(true);
    QTest::keyClicks(edit, QStringLiteral("HELL"));
    ASSERT_TRUE(WaitUntil([&] { return !results->IsSearchingContents(); }));
    ASSERT_EQ(results->GetResultsModel()->rowCount(), 1);
    EXPECT_EQ(frame()->GetStatusBar()->GetCountsLabel()->text(), QStringLiteral("1 item, 1 selected (5 bytes)"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(frame()->GetContainingTextBox()->isChecked());
    ASSERT_TRUE(filesView()->GetCurrentEntry());
    EXPECT_EQ(filesView()->GetCurrentEntry()->GetName(), "readme.txt");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainFramePreviewTest, TheWindowFitsTheScreenAndStatusTextsNeverWidenIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Written before the start, because the window takes its place from the profile when it is
    // created. The size is twice the screen and the position lies beyond its edges, so both have
    // to be corrected.
    WriteProfileInt(QStringLiteral("Window"), QStringLiteral("Width"), available.width() * 2);
    WriteProfileInt(QStringLiteral("Window"), QStringLiteral("Height"), available.height() * 2);
    WriteProfileInt(QStringLiteral("Window"), QStringLiteral("Left"), -3000);
    WriteProfileInt(QStringLiteral("Window"), QStringLiteral("Top"), 5000);
    ASSERT_TRUE(Start({demoPath}));
    EXPECT_TRUE(available.contains(frame()->geometry())) << frame()->geometry().x() << "," << frame()->geometry().y();

    frame()->resize(600, 400);
    frame()->ShowExtractionNote(QStringLiteral("Extracted 1 file (3 bytes) to /x"), QStringLiteral("/x"));
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetExtractionNote()->isVisible(); }));
    // Measured with a short note already showing, so that the comparison below sees only the
    // effect of longer texts.
    const int minimum = frame()->minimumSizeHint().width();
    frame()->ShowExtractionNote("Extracted 1 file (3 bytes) to /" + QString(210, QLatin1Char('x')), "/tmp");
    frame()->GetStatusBar()->SetPrompt(QString(300, QLatin1Char('p')));
    // The character is the ellipsis, the sign that the note has been cut to the room it has.
    ASSERT_TRUE(WaitUntil([&] { return frame()->GetExtractionNote()->text().contains(QChar(0x2026)); }));
    EXPECT_EQ(frame()->width(), 600);
    // A larger minimum would force the layout to widen the window, or keep the user from making it
    // narrow again.
    EXPECT_LE(frame()->minimumSizeHint().width(), minimum);
    // The link has to survive the cut: only the path before it may be shortened.
    EXPECT_TRUE(frame()->GetExtractionNote()->text().contains(QStringLiteral("Open folder")));
}

TEST(WindowPlacement, FitsWantedRectanglesIntoTheAvailableArea)
{
    const QRect screen(0, 0, 640, 400);  // 1280 x 800 at scale 2
    const QSize minimum(300, 200);
    struct Case {
        const char* name;
        QRect wanted;
        // When false, the corner of the wanted rectangle is ignored and the window is centred.
        bool hasPosition;
        QRect expected;
    };
    // The results stay within 624 by 360, which is 16 and 40 less than the screen. Centring 400 by
    // 300 gives (640 - 400) / 2 = 120 and (400 - 300) / 2 = 50. The shrunk window would be centred
    // at 8, 20 and end at 632, past 624, so it goes to 0, 0. The place at 600, 390 is pulled back
    // to 624 - 400 = 224 and 360 - 300 = 60.
    const Case cases[] = {
        {"first start, too large: shrunk and centred", QRect(0, 0, 780, 500), false, QRect(0, 0, 624, 360)},
        {"small, no position: centred", QRect(0, 0, 400, 300), false, QRect(120, 50, 400, 300)},
        {"kept place inside", QRect(10, 20, 400, 300), true, QRect(10, 20, 400, 300)},
        {"kept place off to the right and below", QRect(600, 390, 400, 300), true, QRect(224, 60, 400, 300)},
        {"kept place above and left", QRect(-500, -90, 400, 300), true, QRect(0, 0, 400, 300)},
        {"smaller than the minimum", QRect(5, 5, 50, 40), true, QRect(5, 5, 300, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToArea(c.wanted, c.hasPosition, screen, minimum), c.expected) << c.name;
}

TEST(MainStatusBar, CountsText)
{
    EXPECT_EQ(MainStatusBar::CountsText(0, 0, 0), QStringLiteral("0 items"));
    EXPECT_EQ(MainStatusBar::CountsText(1, 0, 0), QStringLiteral("1 item"));
    // The size is counted in units of 1024: 1536 / 1024 = 1.5. With nothing selected, as in the
    // cases above, the second half of the text is left out.
    EXPECT_EQ(MainStatusBar::CountsText(12345, 2, 1536), QStringLiteral("12,345 items, 2 selected (1.5 KB)"));
}

TEST(NameSearch, FindsNamesContainingTheTextIgnoringWindows1252Case)
{
    TempDir dir;
    // 0 \xC4RGER.TXT (Ä), 1 \x8Aaft.bin (Š), 2 \x9Fes.wav (Ÿ), 3 two\xD7three.txt (×), 4 garden.map
    const std::string shaft = std::string("\x8A") + "aft.bin";
    // Joined from two literals because a hex escape takes in every hex digit that follows it:
    // written as one, the "e" would become part of the escape.
    const std::string yes = std::string("\x9F") + "es.wav";
    WriteFileBytes(
        dir / "names.dat",
        BuildArchiveBytes({FolderNode("DATA", {FileNode("\xC4RGER.TXT", "1"), FileNode(shaft, "2"), FileNode(yes, "3"),
                                               FileNode("two\xD7three.txt", "4"), FileNode("garden.map", "5")})}));
    CArchiveFile archive(dir / "names.dat");
    ASSERT_TRUE(archive.IsOpen());
    // One search serves all the cases in turn, so each starts from what the one before left
    // behind. The order of the table therefore matters: "r" finds 0, 3 and 4, "rd" narrows that to
    // 4, and "r" must bring back the two that were dropped. The numbers are the files' positions
    // in the listing, from 0.
    NameSearch search(&archive);
    using Found = std::vector<std::uint32_t>;
    // clang-format off
    const std::pair<const char*, Found> cases[] = {
        {"\xE4rger", {0}},        // ä finds Ä
        {"\x9A" "AFT", {1}},       // š finds Š, A finds a
        {"\xFF" "ES", {2}},        // ÿ finds Ÿ
        {"\xD7", {3}},             // × is no letter: itself only
        {"\xF7", {}},              // ÷ is not ×
        {"r", {0, 3, 4}},          // a text that narrows the last search ...
        {"rd", {4}},
        {"r", {0, 3, 4}},          // ... and one that widens it again
        {"", {}},
    };
    // clang-format on
    for (const auto& [text, found] : cases)
        EXPECT_EQ(search.Find(text), found) << text;
}

}  // namespace
