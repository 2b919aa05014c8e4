// The document: replacing archives and driving the two panes.
#include <gtest/gtest.h>

#include "ArchiveBuilder.h"
#include "LoadMessages.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"

namespace {

struct FakeDirView : IDirView {
    void SetArchive(CArchiveFile* shown) override { calls.push_back("dir:set"), archive = shown; }
    void RefillTree() override { calls.push_back("dir:refill"); }
    std::vector<std::string>& calls;
    CArchiveFile* archive = nullptr;
    explicit FakeDirView(std::vector<std::string>& c) : calls(c) {}
};

struct FakeFilesView : IFilesView {
    void SetArchive(CArchiveFile* shown) override { calls.push_back("files:set"), archive = shown; }
    void DeleteAllItems() override { calls.push_back("files:clear"); }
    std::vector<std::string>& calls;
    CArchiveFile* archive = nullptr;
    explicit FakeFilesView(std::vector<std::string>& c) : calls(c) {}
};

// Sees, as each load begins, which archive the document holds.
class WatchedDoc : public CVaultpryDoc {
public:
    std::unique_ptr<CArchiveFile> LoadArchive(const std::string& path) override
    {
        heldDuringLoad = m_pArchive.get();
        heldOpenDuringLoad = m_pArchive && m_pArchive->IsOpen();
        return CVaultpryDoc::LoadArchive(path);
    }
    CArchiveFile* heldDuringLoad = nullptr;
    bool heldOpenDuringLoad = false;
};

class VaultpryDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        doc.m_pDirView = &dirView;
        doc.m_pFilesView = &filesView;
        ArchiveBuilder().Folder(0, "FIRST", 88).End(44).End(88).WriteTo(dir / "first.dat");
        // The second archive has a record of unknown type.
        ArchiveBuilder().Record(0, "", 7, 0, 0).Folder(44, "SECOND", 132).End(88).End(132)
            .WriteTo(dir / "second.dat");
    }

    TempDir dir;
    std::vector<std::string> calls;
    FakeDirView dirView{calls};
    FakeFilesView filesView{calls};
    WatchedDoc doc;
};

TEST_F(VaultpryDocTest, OpeningInstallsTheArchiveInBothPanesThenEmptiesTheListAndRefillsTheTree)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dir:set", "files:set", "files:clear", "dir:refill"}));
    EXPECT_EQ(dirView.archive, doc.m_pArchive.get());
    EXPECT_EQ(filesView.archive, doc.m_pArchive.get());
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "FIRST");
    EXPECT_TRUE(doc.GetOpenMessages().empty());
}

TEST_F(VaultpryDocTest, TheFirstArchiveStaysOpenUntilTheSecondHasBeenRead)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    CArchiveFile* first = doc.m_pArchive.get();
    ASSERT_TRUE(doc.OnOpenDocument(dir / "second.dat"));
    EXPECT_EQ(doc.heldDuringLoad, first);
    EXPECT_TRUE(doc.heldOpenDuringLoad);
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "SECOND");
    // The load's message is the caller's to show.
    EXPECT_EQ(doc.GetOpenMessages(), (std::vector<DocumentMessage>{{"Unknown file type encountered.", 1}}));

    // The next open starts its messages afresh.
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    EXPECT_TRUE(doc.GetOpenMessages().empty());
}

TEST_F(VaultpryDocTest, AFileTheFrameworkCannotOpenKeepsTheCurrentArchive)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    CArchiveFile* first = doc.m_pArchive.get();
    calls.clear();
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.dat"));
    EXPECT_FALSE(doc.OnOpenDocument(dir.path().string()));  // a directory
    EXPECT_EQ(doc.m_pArchive.get(), first);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(doc.GetOpenMessages(), std::vector<DocumentMessage>{{"Could not open file " + dir.path().string()}});
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.dat"));
    EXPECT_EQ(doc.GetOpenMessages(), std::vector<DocumentMessage>{{"Could not open file " + (dir / "missing.dat")}});
}

TEST(LoadMessagesTest, TheBrowsersBoxesForWhatALoadFound)
{
    LoadReport closed;
    closed.openError = "No such file or directory";
    EXPECT_EQ(LoadMessages(closed), std::vector<DocumentMessage>{{"Error opening file."}});

    LoadReport damaged;
    damaged.opened = true;
    for (int i = 0; i < 28; ++i)
        damaged.unknownRecords.Note(44u * static_cast<unsigned>(i));
    damaged.cutListing.Note(1232);
    EXPECT_EQ(LoadMessages(damaged), (std::vector<DocumentMessage>{{"Unknown file type encountered.", 28}}));

    // Damage without a message of its own: the browser shows what was read.
    LoadReport overlapping;
    overlapping.opened = true;
    overlapping.validRecords = 5;
    overlapping.listingReadBefore.Note(88);
    overlapping.listingPastEnd.Note(5000);
    overlapping.folderTooDeep.Note(1276);
    EXPECT_TRUE(LoadMessages(overlapping).empty());
}

TEST_F(VaultpryDocTest, NewDocumentKeepsTheArchiveAndRefreshWithoutArchiveDoesNothing)
{
    doc.RefreshViews();
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    CArchiveFile* first = doc.m_pArchive.get();
    calls.clear();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_pArchive.get(), first);
    EXPECT_TRUE(calls.empty());
}

TEST_F(VaultpryDocTest, SavingLeavesTheOpenedArchiveUntouched)
{
    const std::string path = dir / "first.dat";
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), before);
}

}  // namespace
