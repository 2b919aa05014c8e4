// The About box: texts from the settings, a sound layout, and a link
// that starts unvisited in every new box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "AboutDialog.h"
#include "AboutSettings.h"
#include "MessageRecorder.h"
#include "OpenLink.h"
#include "TestSupport.h"
#include "Version.h"
#include "WidgetLayout.h"

namespace {

// Only direct children are searched, so a label nested inside another widget would be missed here.
// The link's text is expected among the results too.
QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.append(label->text());
    return texts;
}

TEST(AboutDialogTest, ShowsItsTextsAndTheLinkToTheSettingsTarget)
{
    // Target and text are given different addresses, so the checks below can tell which of the two
    // each part of the box uses.
    AboutTexts texts = DefaultAboutTexts();
    texts.linkTarget = QStringLiteral("https://folder.example.test/");
    texts.linkText = QStringLiteral("https://folder.example.test/page.html");
    CAboutDialog dialog(texts, nullptr);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Vaultpry"));
    const QStringList labels = LabelTexts(dialog);
    for (const QString& expected :
         {QStringLiteral("Vaultpry Version " VAULTPRY_VERSION " 08-18-1998"), texts.makerNotice,
          QStringLiteral("For the latest updates and news about Vaultpry see:"), texts.linkText, texts.iconCredit})
        EXPECT_TRUE(labels.contains(expected)) << expected.toStdString();

    // The tooltip names the target set at start-up, not the address written.
    EXPECT_EQ(dialog.m_link.text(), texts.linkText);
    EXPECT_EQ(dialog.m_link.toolTip(), texts.linkTarget);
    EXPECT_TRUE(dialog.m_link.GetLinkFont().underline());
    EXPECT_TRUE(dialog.OkButton()->isDefault());

    // Every label says something, and nothing overlaps or is cut off.
    EXPECT_FALSE(labels.contains(QString()));
    // Qt gives the children their final geometry when the box is shown, so the layout can be
    // measured only after this.
    dialog.show();
    EXPECT_EQ(LayoutFaults(dialog), std::vector<std::string>{});
}

TEST(AboutDialogTest, SettingsOverrideTheBuiltInTexts)
{
    // A plain QSettings uses the names set in the tests' main, and LoadAboutTexts has to look in
    // the same store to find the value.
    QSettings settings;
    settings.setValue(QStringLiteral("About/LinkTarget"), QStringLiteral("https://mirror.example.test/"));
    settings.sync();
    const AboutTexts texts = LoadAboutTexts();
    // Removed before the first check, so that a failure cannot leave the setting behind for later
    // tests. This takes every key under About with it.
    settings.remove(QStringLiteral("About"));
    EXPECT_EQ(texts.linkTarget, QStringLiteral("https://mirror.example.test/"));
    // A key that is not set keeps its built-in text, even when its neighbour is overridden.
    EXPECT_EQ(texts.linkText, DefaultAboutTexts().linkText);
}

TEST(AboutDialogTest, AChangedSettingCannotMakeTheLinkOpenALocalFile)
{
    QSettings settings;
    settings.setValue(QStringLiteral("About/LinkTarget"), QStringLiteral("file:///nonexistent/vaultpry-test-target"));
    settings.sync();
    MessageRecorder messages;
    CAboutDialog dialog;  // the desktop's opener: refuses before the desktop is asked
    // The box took its target when it was built, so the setting can go before the click.
    settings.remove(QStringLiteral("About"));
    dialog.m_link.OnLinkClicked();
    // A refused link does not count as visited, and the user is told why nothing opened.
    EXPECT_FALSE(dialog.m_link.IsLinkVisited());
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Unable to open hyperlink:\n\nThere is no application "
                                                            "associated\nwith the given filename extension."});
}

TEST(AboutDialogTest, EveryNewBoxStartsWithAnUnvisitedLink)
{
    // No desktop is involved: this opener accepts whatever it gets, and its result of 42 is enough
    // for the link to count as visited. The opener is shared by all boxes, so the previous one is
    // put back at the end.
    const LinkOpener previous = SetLinkOpener([](const QString&, int) { return 42; });
    {
        // The first box is gone before the second is built, so a visited state could only carry
        // over if it were kept outside the box.
        CAboutDialog first;
        first.m_link.OnLinkClicked();
        EXPECT_TRUE(first.m_link.IsLinkVisited());
    }
    CAboutDialog second;
    EXPECT_FALSE(second.m_link.IsLinkVisited());
    EXPECT_EQ(second.m_link.CtlColor(), QColor(0, 0, 238));
    SetLinkOpener(previous);
}

TEST(AboutDialogTest, EscapeAndOkCloseTheBox)
{
    CAboutDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // The same box is shown again after Escape; the result checked at the end therefore comes from
    // the OK button.
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
