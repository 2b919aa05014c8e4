// The one-document template: window made once, kept across opens, dropped
// again when the open it was made for fails; Save hands over the path only.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>

#include "MessageRecorder.h"
#include "TestSupport.h"
#include "framework/MessageFold.h"
#include "framework/SingleDocTemplate.h"

namespace {

// Opens succeed for paths starting with "good"; every call is recorded.
class FakeDocument : public CDocument {
public:
    bool OnNewDocument() override
    {
        calls.push_back("new");
        return true;
    }
    bool OnOpenDocument(const std::string& path) override
    {
        // Recorded before the path is judged, so an open that fails shows up in the calls as well.
        calls.push_back("open " + path);
        // Each open starts with an empty message list and fills it from messagesToShow, one entry
        // for each text, repeats included. This happens before the path check, so a failing open
        // has messages to show too.
        m_openMessages.clear();
        for (const std::string& message : messagesToShow)
            m_openMessages.push_back({message});
        // rfind with position 0 is a test for the prefix. The path name is set only past this
        // point, so a failed open leaves the name of the last good one in place.
        if (path.rfind("good", 0) != 0)
            return false;
        m_strPathName = path;
        return true;
    }
    bool OnSaveDocument(const std::string& path) override
    {
        calls.push_back("save " + path);
        return true;
    }
    // Recorded so that an open or save that went through Serialize would appear as an extra entry
    // and break the exact comparisons of the calls.
    void Serialize(std::FILE*, bool) override { calls.push_back("serialize"); }

    std::vector<std::string> calls;
    std::vector<std::string> messagesToShow;  // shown by every open
};

struct Counts {
    int documents = 0;
    int frames = 0;
};

// Both factories hold a reference to counts, so the counts must outlive the template; the tests
// declare them first for that reason. A frame is counted only when a window is really made, not
// when frameFails makes the factory return null.
CSingleDocTemplate MakeTemplate(Counts& counts, bool frameFails = false)
{
    return CSingleDocTemplate(
        [&counts] {
            ++counts.documents;
            return std::make_unique<FakeDocument>();
        },
        [&counts, frameFails](CDocument&) -> std::unique_ptr<QMainWindow> {
            if (frameFails)
                return nullptr;
            ++counts.frames;
            return std::make_unique<QMainWindow>();
        });
}

TEST(SingleDocTemplateTest, OneDocumentAndOneWindowServeEveryOpen)
{
    Counts counts;
    CSingleDocTemplate docTemplate = MakeTemplate(counts);
    const std::string first = "good1", second = "good2";
    ASSERT_NE(docTemplate.OpenDocumentFile(&first), nullptr);
    ASSERT_NE(docTemplate.OpenDocumentFile(&second), nullptr);
    // A null path asks for a new document, which is why the last recorded call is "new" and not an
    // open.
    ASSERT_NE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(counts.documents, 1);
    EXPECT_EQ(counts.frames, 1);
    auto& document = static_cast<FakeDocument&>(*docTemplate.GetDocument());
    EXPECT_EQ(document.calls, (std::vector<std::string>{"open good1", "open good2", "new"}));
}

TEST(SingleDocTemplateTest, TheFileAlreadyOpenIsNotOpenedAgain)
{
    Counts counts;
    CSingleDocTemplate docTemplate = MakeTemplate(counts);
    const std::string first = "good1", second = "good2";
    CDocument* document = docTemplate.OpenDocumentFile(&first);
    ASSERT_NE(document, nullptr);
    // The path equals that of the current document, so the same pointer comes back and no call is
    // recorded. Once good2 has replaced it, good1 is no longer the current path and is read again,
    // which makes three calls for four requests.
    EXPECT_EQ(docTemplate.OpenDocumentFile(&first), document);
    ASSERT_NE(docTemplate.OpenDocumentFile(&second), nullptr);
    EXPECT_EQ(docTemplate.OpenDocumentFile(&first), document);
    EXPECT_EQ(static_cast<FakeDocument*>(document)->calls,
              (std::vector<std::string>{"open good1", "open good2", "open good1"}));
}

TEST(SingleDocTemplateTest, EachMessageTextOfAnOpenIsShownOnceWithItsCount)
{
    Counts counts;
    CSingleDocTemplate docTemplate = MakeTemplate(counts);
    // The new document comes first because the document must exist before messagesToShow can be
    // set on it.
    ASSERT_NE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    auto& document = static_cast<FakeDocument&>(*docTemplate.GetDocument());
    // Four messages with two different texts: the three equal ones fold into one with "(3 times)"
    // although "Other." stands between them, and the order is that of each text's first
    // appearance.
    document.messagesToShow = {"Unknown file type encountered.", "Other.", "Unknown file type encountered.",
                               "Unknown file type encountered."};
    MessageRecorder messages;
    const std::string path = "good.dat";
    docTemplate.OpenDocumentFile(&path);
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Unknown file type encountered. (3 times)", "Other."}));

    // The next open counts afresh; a single message reads as it is.
    messages.clear();
    document.messagesToShow = {"Unknown file type encountered."};
    // This path lacks the "good" prefix, so the open fails, and its message must still be shown.
    const std::string other = "bad.dat";
    docTemplate.OpenDocumentFile(&other);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Unknown file type encountered."});

    // Outside an open nothing is held back.
    messages.clear();
    AfxMessageBox("after");
    AfxMessageBox("after");
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"after", "after"}));
}

TEST(SingleDocTemplateTest, AFailedFirstOpenTakesItsWindowAlongButALaterOneKeepsIt)
{
    Counts counts;
    CSingleDocTemplate docTemplate = MakeTemplate(counts);
    const std::string bad = "bad", good = "good";
    EXPECT_EQ(docTemplate.OpenDocumentFile(&bad), nullptr);
    // The window was made for this open only, so it goes when the open fails.
    EXPECT_EQ(docTemplate.GetFrame(), nullptr);

    ASSERT_NE(docTemplate.OpenDocumentFile(&good), nullptr);
    // A QPointer turns null when its window is deleted, so the checks below can tell a window that
    // was kept from one that was destroyed.
    QPointer<QMainWindow> frame = docTemplate.GetFrame();
    EXPECT_EQ(docTemplate.OpenDocumentFile(&bad), nullptr);
    EXPECT_EQ(docTemplate.GetFrame(), frame.data());
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(docTemplate.GetDocument()->GetPathName(), "good");
}

TEST(SingleDocTemplateTest, AWindowThatCannotBeMadeFailsTheOpen)
{
    Counts counts;
    CSingleDocTemplate docTemplate = MakeTemplate(counts, true);
    const std::string good = "good";
    EXPECT_EQ(docTemplate.OpenDocumentFile(&good), nullptr);
    EXPECT_EQ(docTemplate.OpenDocumentFile(nullptr), nullptr);
    // The document is there even though both opens returned null; its empty call list shows that
    // the window is asked for before the document is told to open or start anew.
    auto& document = static_cast<FakeDocument&>(*docTemplate.GetDocument());
    EXPECT_TRUE(document.calls.empty());  // never opened without its window
}

TEST(SingleDocTemplateTest, SaveHandsTheDocumentItsOwnPathAndNothingWithoutOne)
{
    FakeDocument untitled;
    // With an empty path name the save counts as a success, but OnSaveDocument is not called.
    EXPECT_TRUE(SaveDocument(untitled));
    EXPECT_TRUE(untitled.calls.empty());

    FakeDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument("good.dat"));
    EXPECT_TRUE(SaveDocument(opened));
    EXPECT_EQ(opened.calls, (std::vector<std::string>{"open good.dat", "save good.dat"}));
}

}  // namespace
