// "Containing text": the search of every file's bytes off the user-interface
// thread, its finds added as they come, its line above the filter field,
// Cancel, and a new archive arriving while it reads the old one. (The check
// box in the main window's filter bar is tried with the window's features.)
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "ContentSearchBar.h"
#include "FindAnywhereView.h"
#include "FindResultsModel.h"
#include "MessageRecorder.h"
#include "PaneTestSupport.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"

namespace {

// Files holding "café" in Windows-1252 and in UTF-8, in either case, in text
// and in binary, across the pieces a small piece size reads, and none of it;
// the archive ends two bytes into its last file.
std::string TextArchiveBytes()
{
    std::string bytes = BuildArchiveBytes({FolderNode(
        "VAULT", {FolderNode("TEXT", {FileNode("cp1252.txt", "Le CAF\xC9 est ferm\xE9"),
                                      FileNode("utf8.txt", "un caf\xC3\xA9 noir"), FileNode("upper.txt", "CAF\xC3\x89"),
                                      FileNode("plain.txt", "cafe without its accent"), FileNode("empty.txt", "")}),
                  FolderNode("BIN", {FileNode("found.bin", std::string("\0\x01\x02xxCaF\xE9\0\0", 11)),
                                     FileNode("zeros.bin", std::string(100, '\0')),
                                     FileNode("split.bin", std::string(8, '-') + "caf\xC3\xA9" + std::string(8, '-')),
                                     FileNode("cut.txt", std::string(12, 'z'))})})});
    bytes.resize(bytes.size() - 10);
    return bytes;
}

// An archive that tells `gone` when it is destroyed.
class WatchedArchive : public CArchiveFile {
public:
    WatchedArchive(std::shared_ptr<ArchiveSource> source, const std::string& path, const std::function<void()>& gone)
        : CArchiveFile(std::move(source), path), m_gone(gone)
    {}
    ~WatchedArchive() override
    {
        if (m_gone)
            m_gone();
    }

private:
    const std::function<void()>& m_gone;
};

// A document whose archives tell `archiveGone` when they go.
class WatchedDoc : public CVaultpryDoc {
public:
    std::function<void()> archiveGone;

protected:
    std::unique_ptr<CArchiveFile> LoadArchive(std::shared_ptr<ArchiveSource> source, const std::string& path) override
    {
        return std::make_unique<WatchedArchive>(std::move(source), path, archiveGone);
    }
};

// All folders on an archive of the files above, searching inside the files,
// with the line above it; a search starts as soon as the text is given.
class ContentSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(dir / "text.dat", TextArchiveBytes());
        auto* layout = new QVBoxLayout(&window);
        view = new FindAnywhereView(&window);
        bar = new ContentSearchBar(view, &window);
        layout->addWidget(view);
        layout->addWidget(bar);
        window.resize(500, 300);
        window.show();
        view->restartDelay = std::chrono::milliseconds(0);
        view->SubscribeTo(&doc);
        ASSERT_TRUE(doc.OnOpenDocument(dir / "text.dat"));
        view->SetContainingText(true);
    }

    // Searches the files for `text` until the search has ended.
    void SearchToTheEnd(const char* utf8)
    {
        view->Search(QString::fromUtf8(utf8));
        EXPECT_TRUE(view->IsSearchingContents());
        EXPECT_TRUE(WaitUntil([this] { return !view->IsSearchingContents(); }));
    }

    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < view->GetResultsModel()->rowCount(); ++row)
            names.append(view->GetResultsModel()->index(row, FindResultsModel::NameColumn).data().toString());
        return names;
    }

    std::uint32_t PositionOf(const std::string& name) const
    {
        std::uint32_t position = 0;
        for (const CArchiveEntry& entry : doc.m_pArchive->GetEntries()) {
            if (entry.GetName() == name)
                return position;
            ++position;
        }
        ADD_FAILURE() << name;
        return 0;
    }

    TempDir dir;
    MessageRecorder messages;
    WatchedDoc doc;
    QWidget window;
    FindAnywhereView* view = nullptr;
    ContentSearchBar* bar = nullptr;
};

TEST_F(ContentSearchTest, FindsBothEncodingsAndCasesInAnyFileAndSaysWhatCouldNotBeRead)
{
    QAbstractItemModelTester tester(view->GetResultsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    QObject::connect(view->GetResultsModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Pieces of ten bytes (the least for this text) read most files in
    // several overlapping pieces; a match across two of them is found.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        view->GetContentScan().pieceSize = piece;
        resets = 0;
        SearchToTheEnd("Caf\xC3\xA9");
        EXPECT_EQ(Names(), (QStringList{"cp1252.txt", "utf8.txt", "upper.txt", "found.bin", "split.bin"}));
        EXPECT_EQ(resets, 1);  // the new text's: finds are added to it
        EXPECT_EQ(bar->GetStatusLabel()->text(), QStringLiteral("5 files found; 1 file could not be read"));
        EXPECT_TRUE(bar->GetCancelButton()->isHidden());
        EXPECT_TRUE(bar->GetProgressBar()->isHidden());
        ASSERT_TRUE(view->GetCurrentEntry());
        EXPECT_EQ(view->GetCurrentEntry()->GetName(), "cp1252.txt");
    }
    SearchToTheEnd("NOIR");
    EXPECT_EQ(Names(), QStringList{"utf8.txt"});
    EXPECT_EQ(bar->GetStatusLabel()->text(), QStringLiteral("1 file found; 1 file could not be read"));

    // Switched off, the same text is looked for in the names again.
    view->SetContainingText(false);
    EXPECT_TRUE(bar->isHidden());
    view->Search(QStringLiteral(".BIN"));
    EXPECT_EQ(Names(), (QStringList{"found.bin", "zeros.bin", "split.bin"}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ContentSearchTest, CancelEndsTheSearchAtTheNextPieceAndKeepsWhatItFound)
{
    // The scan is held before the first piece of upper.txt until it is told
    // to stop; it must read nothing after.
    const std::uint32_t holdAt = PositionOf("upper.txt");
    std::atomic<bool> held{false};
    std::atomic<int> piecesAfter{0};
    view->GetContentScan().beforePiece = [&](std::uint32_t position, const std::atomic<bool>& cancelled) {
        if (held.load()) {
            ++piecesAfter;
            return;
        }
        if (position != holdAt)
            return;
        held.store(true);
        while (!cancelled.load())
            std::this_thread::yield();
    };
    view->Search(QString::fromUtf8("caf\xC3\xA9"));
    // The files found before it are shown while it is held.
    ASSERT_TRUE(WaitUntil([&] { return held.load() && view->GetResultsModel()->rowCount() == 2; }));
    EXPECT_TRUE(bar->GetStatusLabel()->text().startsWith(QStringLiteral("Searching... ")))
        << bar->GetStatusLabel()->text().toStdString();
    EXPECT_TRUE(bar->GetCancelButton()->isVisible());
    EXPECT_TRUE(bar->GetProgressBar()->isVisible());

    QTest::mouseClick(bar->GetCancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !view->IsSearchingContents(); }));
    EXPECT_EQ(piecesAfter.load(), 0);
    EXPECT_EQ(Names(), (QStringList{"cp1252.txt", "utf8.txt"}));
    // 17 and 13 bytes of the 202 of every file's sizes.
    EXPECT_EQ(bar->GetStatusLabel()->text(),
              QStringLiteral("Search cancelled: 2 files found in 30 bytes of 202 bytes"));
    EXPECT_TRUE(bar->GetCancelButton()->isHidden());
    EXPECT_FALSE(view->CancelContentSearch());  // nothing left to cancel
}

TEST_F(ContentSearchTest, TypingAgainOrSwitchingOffStopsTheSearchAndANewOneWaitsForTheTextToRest)
{
    // Each search starts with the first piece of cp1252.txt; the first one
    // is held there until it is told to stop.
    std::atomic<int> starts{0};
    std::atomic<bool> left{false};
    view->GetContentScan().beforePiece = [&](std::uint32_t position, const std::atomic<bool>& cancelled) {
        if (position != 0 || starts.fetch_add(1) != 0)
            return;
        while (!cancelled.load())
            std::this_thread::yield();
        left.store(true);
    };
    view->Search(QStringLiteral("c"));
    ASSERT_TRUE(WaitUntil([&] { return starts.load() == 1; }));
    // Keys typed one after the other: the held search is stopped at the
    // first, and none starts before the text rests.
    view->restartDelay = std::chrono::hours(1);
    view->Search(QStringLiteral("ca"));
    EXPECT_TRUE(left.load());
    view->Search(QStringLiteral("caf"));
    EXPECT_TRUE(view->IsSearchingContents());
    EXPECT_FALSE(view->GetContentScan().IsRunning());
    EXPECT_EQ(bar->GetStatusLabel()->text(), QStringLiteral("Searching..."));
    EXPECT_EQ(view->GetResultsModel()->rowCount(), 0);
    view->restartDelay = std::chrono::milliseconds(0);
    view->Search(QString::fromUtf8("caf\xC3\xA9"));
    ASSERT_TRUE(WaitUntil([&] { return !view->IsSearchingContents(); }));
    EXPECT_EQ(Names().size(), 5);

    starts = 0;
    left = false;
    view->Search(QStringLiteral("NOIR"));
    ASSERT_TRUE(WaitUntil([&] { return starts.load() == 1; }));
    view->SetContainingText(false);
    EXPECT_TRUE(left.load());
    EXPECT_FALSE(view->IsSearchingContents());
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(ContentSearchTest, ANewArchiveStopsTheSearchOfTheOldOneBeforeItGoesAndSearchesTheNewOne)
{
    std::atomic<bool> held{false};
    std::atomic<bool> left{false};
    view->GetContentScan().beforePiece = [&](std::uint32_t, const std::atomic<bool>& cancelled) {
        if (held.exchange(true))
            return;
        while (!cancelled.load())
            std::this_thread::yield();
        left.store(true);
    };
    view->Search(QString::fromUtf8("caf\xC3\xA9"));
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));

    WriteFileBytes(dir / "other.dat", BuildArchiveBytes({FolderNode("NEW", {FileNode("new.txt", "un CAF\xC9")})}));
    bool leftBeforeGone = false;
    doc.archiveGone = [&] { leftBeforeGone = left.load(); };
    EXPECT_TRUE(doc.OnOpenDocument(dir / "other.dat"));
    doc.archiveGone = nullptr;
    // The old archive's scan was cancelled and waited for before the old
    // archive went; the same text is looked for in the new one.
    EXPECT_TRUE(leftBeforeGone);
    ASSERT_TRUE(WaitUntil([&] { return !view->IsSearchingContents(); }));
    EXPECT_EQ(Names(), QStringList{"new.txt"});
    EXPECT_EQ(bar->GetStatusLabel()->text(), QStringLiteral("1 file found"));
}

}  // namespace
