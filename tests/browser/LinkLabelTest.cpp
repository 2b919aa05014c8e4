// The link label's colours, hover, click outcomes and the open step's rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <set>

#include "LinkLabel.h"
#include "MessageRecorder.h"
#include "OpenLink.h"
#include "TestSupport.h"

namespace {

// Replaces the opener for one test, recording what it was asked.
class FakeOpener {
public:
    // SetLinkOpener installs the new opener and hands back the one it replaces, which is kept for
    // the destructor. The lambda captures "this", so the object must stay in place while it is
    // installed.
    explicit FakeOpener(int result)
        : m_previous(SetLinkOpener([this, result](const QString& target, int show) {
              targets.append(target);
              shows.push_back(show);
              return result;
          }))
    {
    }
    // Putting the previous opener back also ends the use of the lambda that refers to this object.
    ~FakeOpener() { SetLinkOpener(std::move(m_previous)); }

    QStringList targets;
    std::vector<int> shows;

private:
    LinkOpener m_previous;
};

// Each test gets a shown label whose text and target differ, so a mix-up between the two is
// visible.
class LinkLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(400, 100);
        // The parent owns the label and deletes it, so the fixture keeps a plain pointer.
        link = new CLinkLabel(&parent);
        link->setText(QStringLiteral("www.example.test/page.html"));
        // Deliberately larger than the text needs, so that the fitting to the text shows as a
        // change of size.
        link->setGeometry(10, 20, 300, 40);
        link->SetLinkTarget(QStringLiteral("https://www.example.test/"));
        // Comes after the text, target and geometry are set, because it works from them: it fits
        // the label, fills in a missing text or target and sets the tooltip.
        link->PreSubclassWindow();
        parent.show();
        // Simulated mouse input needs a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    QWidget parent;
    CLinkLabel* link = nullptr;
    MessageRecorder messages;
};

TEST_F(LinkLabelTest, StartsUnvisitedUnderlinedAndFittedToItsText)
{
    EXPECT_EQ(link->CtlColor(), QColor(0, 0, 238));
    EXPECT_TRUE(link->GetLinkFont().underline());
    const QSize text = QFontMetrics(link->GetLinkFont()).size(Qt::TextSingleLine, link->text());
    // Fitting keeps the top left corner at (10, 20) and replaces the 300 by 40 size. The measure
    // uses the link's own font, since the text is drawn with that.
    EXPECT_EQ(link->geometry(), QRect(QPoint(10, 20), text));
    EXPECT_EQ(link->toolTip(), QStringLiteral("https://www.example.test/"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LinkLabelTest, TextComesFromTheTargetWhenEmptyAndTheTargetFromTheText)
{
    CLinkLabel fromTarget(&parent);
    fromTarget.SetLinkTarget(QStringLiteral("https://a.test/"));
    fromTarget.PreSubclassWindow();
    EXPECT_EQ(fromTarget.text(), QStringLiteral("https://a.test/"));

    CLinkLabel fromText(&parent);
    fromText.setText(QStringLiteral("https://b.test/"));
    fromText.PreSubclassWindow();
    EXPECT_EQ(fromText.GetLinkTarget(), QStringLiteral("https://b.test/"));
    EXPECT_EQ(fromText.toolTip(), QStringLiteral("https://b.test/"));
}

TEST_F(LinkLabelTest, HoverColourWhilePointerIsOverItThenBack)
{
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // The pointer starts beside the label: a move to where it already is
    // (an earlier run of this test left it there) reaches no widget.
    QTest::mouseMove(&parent, QPoint(parent.width() - 5, parent.height() - 5));
    // Confirms the starting state, without which the hover check below could pass on a leftover.
    EXPECT_FALSE(link->IsMouseOver());
    QTest::mouseMove(link, QPoint(2, 2));
    EXPECT_TRUE(link->IsMouseOver());
    EXPECT_EQ(link->CtlColor(), highlight);
    QEvent leave(QEvent::Leave);  // the window system's report that the pointer left
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->IsMouseOver());
    EXPECT_EQ(link->CtlColor(), QColor(0, 0, 238));
}

TEST_F(LinkLabelTest, SuccessfulClickOpensTheTargetAndTurnsVisitedOnceThePointerLeaves)
{
    // A result above 32 means success, so 42 stands for an opened link.
    FakeOpener opener(42);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(opener.targets, QStringList{QStringLiteral("https://www.example.test/")});
    EXPECT_EQ(opener.shows, std::vector<int>{5});
    EXPECT_TRUE(link->IsLinkVisited());
    EXPECT_TRUE(messages.messages().empty());
    // After the click the pointer is still over the label, where the hover colour takes precedence
    // over the visited one. A position outside the label ends the hover.
    link->OnMouseMove(QPoint(-5, -5));
    EXPECT_EQ(link->CtlColor(), QColor(85, 26, 139));
}

TEST_F(LinkLabelTest, FailedClickExplainsTheReasonAndStaysUnvisited)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {26, "Unable to open hyperlink:\n\nA sharing violation occurred. "},
        {1, "Unable to open hyperlink:\n\nUnknown Error (1) occurred."},
        {31, "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The recorder collects across the loop, so the earlier case's message must go before
        // exactly one is expected.
        messages.clear();
        // Starting from visited shows that a failure actively clears the state and does not merely
        // leave it unset.
        link->SetVisitedState(true);
        // Lives for one pass of the loop, so the previous opener is back before the next code is
        // installed.
        FakeOpener opener(c.code);
        link->OnLinkClicked();
        EXPECT_FALSE(link->IsLinkVisited());
        EXPECT_EQ(messages.messages(), std::vector<std::string>{c.text});
    }
}

TEST_F(LinkLabelTest, ReleaseOutsideTheLabelIsNoClick)
{
    // Would report success and record the target, so an empty list proves that it was not called.
    FakeOpener opener(42);
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
    // The negative position lies above and to the left of the label, although the press began
    // inside it.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(opener.targets.isEmpty());
}

TEST(OpenLinkTest, EveryResultCodeHasItsText)
{
    // The shell's failure codes are 32 and below; each named one has a text
    // of its own, every other code (success values too) says its number.
    const QString prefix = QStringLiteral("Unable to open hyperlink:\n\n");
    std::set<QString> named;
    // The range runs past both ends of the named codes, 0 and 32, so the fallback is tried with
    // negative numbers and with success values. Of these 44 codes, 13 are named and 31 fall back.
    for (int code = -3; code <= 40; ++code) {
        SCOPED_TRACE(code);
        const QString text = OpenErrorText(code);
        ASSERT_TRUE(text.startsWith(prefix));
        const QString reason = text.mid(prefix.size());
        EXPECT_FALSE(reason.trimmed().isEmpty());
        if (reason.startsWith(QStringLiteral("Unknown Error")))
            EXPECT_EQ(reason, QStringLiteral("Unknown Error (%1) occurred.").arg(code));
        else
            EXPECT_TRUE(named.insert(reason).second) << "shared by another code: " << reason.toStdString();
    }
    EXPECT_EQ(named.size(), 13u);  // 0, 2, 3, 5, 8, 11 and 26 to 32
    EXPECT_FALSE(OpenErrorText(kNoAssociation).contains(QStringLiteral("Unknown")));

    MessageRecorder messages;
    // Shows the same text that OpenErrorText builds, as a message that the recorder catches.
    ShowOpenError(2);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Unable to open hyperlink:\n\nThe specified file was not found."});
}

TEST(OpenLinkTest, OnlyWebAddressesAreOpened)
{
    // The scheme is compared without regard to case, so the capital form passes too.
    for (const char* target : {"http://www.example.test/", "https://example.test/vaultpry/index.html",
                               "HTTPS://EXAMPLE.TEST/"})
        EXPECT_TRUE(IsWebAddress(QString::fromUtf8(target))) << target;
    for (const char* target : {"file:///usr/bin/xterm", "/usr/bin/xterm", "xterm", "javascript:alert(1)",
                               "mailto:someone@example.test", "ftp://example.test/", "https:///nohost", "",
                               "smb://server/share"}) {
        EXPECT_FALSE(IsWebAddress(QString::fromUtf8(target))) << target;
        // Refused before the desktop is asked, with the error path's code.
        EXPECT_EQ(OpenLinkWithDesktop(QString::fromUtf8(target), kShowNormal), kNoAssociation) << target;
    }
}

TEST(OpenLinkTest, RegisteredHtmlCommandIsCutAtItsPlaceholder)
{
    const std::string target = "http://www.example.test/";
    // The command is cut at the quote before %1, dropping the closing quote too. The space already
    // before the quote stays and one more is added with the target, hence two spaces.
    EXPECT_EQ(BuildHtmlOpenCommand("\"C:\\Browser\\b.exe\" -nohome \"%1\"", target),
              "\"C:\\Browser\\b.exe\" -nohome  http://www.example.test/");
    // Without quotes the cut is at %1 itself, and the "-x" after it is lost.
    EXPECT_EQ(BuildHtmlOpenCommand("C:\\B\\b.exe %1 -x", target), "C:\\B\\b.exe  http://www.example.test/");
    // With no placeholder nothing is cut, and the target follows after one space.
    EXPECT_EQ(BuildHtmlOpenCommand("C:\\B\\b.exe -new", target), "C:\\B\\b.exe -new http://www.example.test/");
    // Everything must fit in the command buffer, terminator included.
    EXPECT_EQ(BuildHtmlOpenCommand(std::string(500, 'x'), std::string(18, 'y')).size(), 519u);
    // One character more would need 521, and the result is then empty, not a shortened command.
    EXPECT_EQ(BuildHtmlOpenCommand(std::string(500, 'x'), std::string(19, 'y')), "");
}

}  // namespace
