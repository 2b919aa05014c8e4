// The document: replacing archives, telling its observers, noticing a
// changed file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ArchiveBuilder.h"
#include "LoadMessages.h"
#include "TestSupport.h"
#include "VaultpryDoc.h"

namespace {

// Notes each call as "NAME:replaced" or "NAME:shown", and which archive the
// document held when it was told.
struct FakeView : IArchiveObserver {
    FakeView(std::string viewName, std::vector<std::string>& c, CVaultpryDoc& doc)
        : name(std::move(viewName)), calls(c), document(doc), subscription(&doc, this)
    {}
    void ArchiveReplaced(CArchiveFile* shown) override
    {
        calls.push_back(name + ":replaced");
        archive = shown;
        EXPECT_EQ(shown, document.m_pArchive.get());
    }
    void ArchiveShown() override { calls.push_back(name + ":shown"); }
    void ChangesMade() override
    {
        calls.push_back(name + ":changes");
        changes = document.GetChanges();
    }
    std::string name;
    const ChangeSet* changes = nullptr;
    std::vector<std::string>& calls;
    CVaultpryDoc& document;
    CArchiveFile* archive = nullptr;
    ArchiveSubscription subscription;
};

// Sees, as each load begins, which archive the document holds.
class WatchedDoc : public CVaultpryDoc {
public:
    std::unique_ptr<CArchiveFile> LoadArchive(std::shared_ptr<ArchiveSource> source, const std::string& path) override
    {
        heldDuringLoad = m_pArchive.get();
        heldOpenDuringLoad = m_pArchive && m_pArchive->IsOpen();
        return CVaultpryDoc::LoadArchive(std::move(source), path);
    }
    CArchiveFile* heldDuringLoad = nullptr;
    bool heldOpenDuringLoad = false;
};

class VaultpryDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        ArchiveBuilder().Folder(0, "FIRST", 88).End(44).End(88).WriteTo(dir / "first.dat");
        // The second archive has a record of unknown type.
        ArchiveBuilder().Record(0, "", 7, 0, 0).Folder(44, "SECOND", 132).End(88).End(132)
            .WriteTo(dir / "second.dat");
    }

    TempDir dir;
    std::vector<std::string> calls;
    WatchedDoc doc;
    FakeView dirView{"dir", calls, doc};
    FakeView filesView{"files", calls, doc};
};

TEST_F(VaultpryDocTest, OpeningTellsEveryObserverOfTheArchiveThenHasThemShowIt)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dir:replaced", "files:replaced", "dir:shown", "files:shown"}));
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

TEST_F(VaultpryDocTest, AnObserverGoneOrLeavingIsNotToldAgain)
{
    {
        FakeView gone("gone", calls, doc);
    }
    std::optional<FakeView> leaving;
    leaving.emplace("leaving", calls, doc);
    struct Leaver : IArchiveObserver {
        void ArchiveReplaced(CArchiveFile*) override { leaving->reset(); }
        std::optional<FakeView>* leaving;
    } leaver;
    leaver.leaving = &leaving;
    // Subscribed after the others, so it leaves before its neighbour is shown.
    ArchiveSubscription subscription(&doc, &leaver);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dir:replaced", "files:replaced", "leaving:replaced", "dir:shown",
                                               "files:shown"}));
}

// A modder rebuilds the archive under the same name: the document notices,
// and opening the path again is no longer the file it shows.
TEST_F(VaultpryDocTest, ARebuiltOrChangedFileIsNoticedAndReadAgain)
{
    const std::string path = dir / "first.dat";
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.IsUnchangedFile(path));
    EXPECT_FALSE(doc.IsUnchangedFile(dir / "second.dat"));
    EXPECT_FALSE(doc.ArchiveChangedOnDisk());

    // Rebuilt: a new file of the same size renamed over the old one. Windows
    // replaces no open file: there a rebuild writes the file in place.
    ArchiveBuilder().Folder(0, "OTHER", 88).End(44).End(88).WriteTo(dir / "rebuilt.dat");
    std::error_code notReplaced;
    std::filesystem::rename(dir / "rebuilt.dat", path, notReplaced);
    if (notReplaced)
        WriteFileBytes(path, ReadFileBytes(dir / "rebuilt.dat"));
    EXPECT_TRUE(doc.ArchiveChangedOnDisk());
    EXPECT_FALSE(doc.IsUnchangedFile(path));
    // The archive still reads the file it was loaded from.
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "FIRST");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "OTHER");
    EXPECT_TRUE(doc.IsUnchangedFile(path));

    // Changed in place: longer now.
    ArchiveBuilder().Folder(0, "LONGER", 132).File(44, "A.TXT", 0, 0).End(88).End(132).WriteTo(path);
    EXPECT_TRUE(doc.ArchiveChangedOnDisk());

    // Gone: there is nothing to read again. (Windows keeps the name of a
    // removed file until its last handle closes.)
    std::filesystem::remove(path);
    if (!std::filesystem::exists(path)) {
        EXPECT_FALSE(doc.ArchiveChangedOnDisk());
    }
}

TEST_F(VaultpryDocTest, NewDocumentKeepsTheArchive)
{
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

TEST_F(VaultpryDocTest, ChangesAreTheDocumentsAndEachStepIsTold)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    calls.clear();
    std::string error;
    // A change that cannot be made tells nobody and leaves no change set.
    EXPECT_FALSE(doc.ApplyChange({ArchiveChange::Kind::Delete, "\\NOPE", "", {}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.GetChanges(), nullptr);
    EXPECT_TRUE(calls.empty());

    ASSERT_TRUE(doc.ApplyChange({ArchiveChange::Kind::NewFolder, "\\FIRST\\MAPS", "", {}}, error)) << error;
    EXPECT_TRUE(doc.HasChanges());
    EXPECT_EQ(dirView.changes, doc.GetChanges());
    doc.UndoChange();
    EXPECT_FALSE(doc.HasChanges());
    EXPECT_TRUE(doc.CanRedoChange());
    doc.RedoChange();
    EXPECT_TRUE(doc.HasChanges());
    doc.DiscardChanges();
    EXPECT_EQ(doc.GetChanges(), nullptr);
    EXPECT_EQ(filesView.changes, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"dir:changes", "files:changes", "dir:changes", "files:changes",
                                               "dir:changes", "files:changes", "dir:changes", "files:changes"}));

    // Another archive starts without changes.
    ASSERT_TRUE(doc.ApplyChange({ArchiveChange::Kind::NewFolder, "\\FIRST\\MAPS", "", {}}, error)) << error;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "second.dat"));
    EXPECT_EQ(doc.GetChanges(), nullptr);
    EXPECT_FALSE(doc.HasChanges());
}

}  // namespace
