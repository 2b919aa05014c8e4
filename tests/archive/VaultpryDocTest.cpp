// The document: replacing archives and driving the two panes.
#include <gtest/gtest.h>

#include "ArchiveBuilder.h"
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

class VaultpryDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        doc.m_pDirView = &dirView;
        doc.m_pFilesView = &filesView;
        ArchiveBuilder().Folder(0, "FIRST", 88).End(44).End(88).WriteTo(dir / "first.dat");
        // The second archive shows a message during its load.
        ArchiveBuilder().Record(0, "", 7, 0, 0).Folder(44, "SECOND", 132).End(88).End(132)
            .WriteTo(dir / "second.dat");
    }

    TempDir dir;
    std::vector<std::string> calls;
    FakeDirView dirView{calls};
    FakeFilesView filesView{calls};
    CVaultpryDoc doc;
};

TEST_F(VaultpryDocTest, OpeningInstallsTheArchiveInBothPanesThenEmptiesTheListAndRefillsTheTree)
{
    MessageRecorder recorder;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dir:set", "files:set", "files:clear", "dir:refill"}));
    EXPECT_EQ(dirView.archive, doc.m_pArchive.get());
    EXPECT_EQ(filesView.archive, doc.m_pArchive.get());
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "FIRST");
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(VaultpryDocTest, TheFirstArchiveStaysOpenUntilTheSecondHasBeenRead)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    CArchiveFile* first = doc.m_pArchive.get();
    bool firstOpenDuringLoad = false;
    const auto previous = SetMessageBoxHandler([&](const std::string&, MessageIcon) {
        firstOpenDuringLoad = doc.m_pArchive.get() == first && first->IsOpen();
    });
    // The handler refers to this test's locals: put back before any assertion can end the test.
    const bool opened = doc.OnOpenDocument(dir / "second.dat");
    SetMessageBoxHandler(previous);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(firstOpenDuringLoad);
    EXPECT_EQ(doc.m_pArchive->GetRootFolder()->GetName(), "SECOND");
}

TEST_F(VaultpryDocTest, AFileTheFrameworkCannotOpenKeepsTheCurrentArchive)
{
    ASSERT_TRUE(doc.OnOpenDocument(dir / "first.dat"));
    CArchiveFile* first = doc.m_pArchive.get();
    calls.clear();
    MessageRecorder recorder;
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.dat"));
    EXPECT_FALSE(doc.OnOpenDocument(dir.path().string()));  // a directory
    EXPECT_EQ(doc.m_pArchive.get(), first);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[0], "Could not open file " + (dir / "missing.dat"));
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
