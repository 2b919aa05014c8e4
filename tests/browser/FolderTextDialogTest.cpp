// The Extract and Options dialogs: their controls laid out without overlap or
// clipping, OK, Cancel, Browse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ExtractDialog.h"
#include "OptionsDialog.h"
#include "PaneTestSupport.h"
#include "PictureExport.h"
#include "WidgetLayout.h"

namespace {

TEST(DialogUnits, ScaleByAQuarterCharacterAcrossAndAnEighthDownRoundingHalvesUp)
{
    const DialogBaseUnits base{6, 13};
    // Across, 5 * 6 / 4 = 7.5 becomes 8 and the right edge 95 * 6 / 4 = 142.5 becomes 143, so the
    // width is 135. Down, the edges 5 and 13 become 8 and 21, so the height is 13.
    EXPECT_EQ(DialogUnitsToPixels(QRect(5, 5, 90, 8), base), QRect(8, 8, 135, 13));  // 7.5 and 8.125 round
    EXPECT_EQ(DialogUnitsToPixels(QSize(182, 79), base), QSize(273, 128));
    // Edges are converted, not sizes: both controls end where the other starts.
    EXPECT_EQ(DialogUnitsToPixels(QRect(1, 0, 1, 1), base).right() + 1, DialogUnitsToPixels(QRect(2, 0, 1, 1), base).left());
    // Real font metrics differ between machines, so bounds are checked here and not exact values.
    const DialogBaseUnits font = BaseUnitsOf(DialogFont());
    EXPECT_GT(font.averageCharWidth, 2);
    EXPECT_GT(font.charHeight, font.averageCharWidth);
    EXPECT_EQ(DialogFont().pointSize(), 8);
}

// The kind is a Qt class name as taken by QObject::inherits, so a subclass of it also matches.
struct Control {
    const char* kind;
    const char* text;
};

struct DialogCase {
    const char* title;
    // Returns a new dialog that the caller must own; the fixture puts it in a unique_ptr.
    std::function<FolderTextDialog*(const QString&)> make;
    std::vector<Control> controls;  // in tab order
};

// Entry 0 is Extract and entry 1 is Options; the suite's parameter values are these indexes. The
// edit field has the text "" because TextOf has no caption to report for it.
std::vector<DialogCase> DialogCases()
{
    return {
        {"Extract",
         [](const QString& folder) { return new CExtractDialog(folder); },
         {{"QLabel", "Extract to..."},
          {"QLineEdit", ""},
          {"QPushButton", "Browse..."},
          {"QCheckBox", "Save pictures as PNG"},
          {"QPushButton", "OK"},
          {"QPushButton", "Cancel"}}},
        {"Options",
         [](const QString& folder) { return new COptionsDialog(folder); },
         {{"QGroupBox", "Extract Options"},
          {"QLineEdit", ""},
          {"QPushButton", "Browse..."},
          {"QCheckBox", "Extract each folder's own files only"},
          {"QPushButton", "OK"},
          {"QPushButton", "Cancel"}}},
    };
}

QString TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    // Covers push buttons and check boxes alike, since both derive from QAbstractButton.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return QString();
}

class FolderTextDialogTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        which = DialogCases()[static_cast<size_t>(GetParam())];
        dialog.reset(which.make(QStringLiteral("/proposed/folder")));
        // Browse calls this in place of a real chooser. It reads "chosen" at the time of the
        // click, so a test can change the answer between clicks.
        dialog->m_chooseFolder = [this](QWidget*) {
            ++browses;
            return chosen;
        };
        dialog->open();  // modal, but returns at once
        ASSERT_TRUE(dialog->isVisible());
    }

    QLineEdit* edit() { return dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit")); }
    void Click(const char* name) { QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }

    DialogCase which;
    std::unique_ptr<FolderTextDialog> dialog;
    // Empty stands for a chooser that was cancelled.
    std::optional<QString> chosen;
    int browses = 0;
};

TEST_P(FolderTextDialogTest, TitleFontControlsInTabOrderAndNoneOverlappingOrClipped)
{
    EXPECT_EQ(dialog->windowTitle(), which.title);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->font().pointSize(), 8);
    // Equal minimum and maximum sizes mean that the dialog cannot be resized, which a layout in
    // fixed pixels relies on.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(LayoutFaults(*dialog), std::vector<std::string>{});

    // The controls in tab order: the first focusable one, then each next.
    std::vector<QWidget*> controls;
    // Children come in creation order, which Qt also uses as the default tab order; children that
    // are not widgets are skipped.
    for (QObject* child : dialog->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            controls.push_back(widget);
    }
    // The loop below indexes both lists with one counter, so their lengths must agree first.
    ASSERT_EQ(controls.size(), which.controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& expected = which.controls[i];
        EXPECT_TRUE(controls[i]->inherits(expected.kind)) << i;
        EXPECT_EQ(TextOf(controls[i]), expected.text) << i;
    }
    // Starts at 1 because entry 0 is a label or group box; the links run from the edit field
    // through Browse and the check box to OK.
    EXPECT_EQ(controls[1]->nextInFocusChain(), controls[2]);
    EXPECT_EQ(controls[2]->nextInFocusChain(), controls[3]);
    EXPECT_EQ(controls[3]->nextInFocusChain(), controls[4]);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->isDefault());
}

TEST_P(FolderTextDialogTest, OpensWithTheProposalAndOkReturnsTheTextAsTyped)
{
    EXPECT_EQ(edit()->text(), "/proposed/folder");
    edit()->clear();
    // The trailing slash and space and the relative path must all survive: the text is neither
    // trimmed nor made absolute.
    QTest::keyClicks(edit(), QStringLiteral("relative/path/ "));
    Click("okButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_strFolder, "relative/path/ ");
}

TEST_P(FolderTextDialogTest, EnterAcceptsAnEmptyText)
{
    edit()->clear();
    // The key goes to the edit field, yet the dialog accepts, and an empty text is no reason to
    // refuse.
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_strFolder, "");
}

TEST_P(FolderTextDialogTest, CancelAndEscapeReturnNothing)
{
    edit()->setText(QStringLiteral("/edited"));
    Click("cancelButton");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    // A typed edit reaches m_strFolder on OK, so after Cancel the proposal is still there.
    EXPECT_EQ(dialog->m_strFolder, "/proposed/folder");

    dialog->open();
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_P(FolderTextDialogTest, BrowseReplacesTheTextAndAHandEditAfterItWins)
{
    chosen = QStringLiteral("/chosen/folder");
    Click("browseButton");
    EXPECT_EQ(browses, 1);
    EXPECT_EQ(edit()->text(), "/chosen/folder");
    // Unlike typing, Browse stores its folder at once, before OK.
    EXPECT_EQ(dialog->m_strFolder, "/chosen/folder");

    chosen.reset();  // the chooser cancelled
    Click("browseButton");
    EXPECT_EQ(edit()->text(), "/chosen/folder");

    // m_strFolder still holds the browsed folder at this point, so OK has to read the edit field
    // again.
    edit()->setText(QStringLiteral("/by/hand"));
    Click("okButton");
    EXPECT_EQ(dialog->m_strFolder, "/by/hand");
}

TEST_P(FolderTextDialogTest, BrowseThenCancelReturnsNothing)
{
    chosen = QStringLiteral("/chosen/folder");
    Click("browseButton");
    Click("cancelButton");
    // Browse has already changed m_strFolder, so the Rejected result is what tells a caller to
    // ignore it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(ExtractAndOptions, FolderTextDialogTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& testCase) {
                             // The title becomes part of the test name, where GoogleTest accepts
                             // letters, digits and underscores; a title with a space would need
                             // converting.
                             return std::string(DialogCases()[static_cast<size_t>(testCase.param)].title);
                         });

// The modal runs that the commands use, answered from inside their loop.
TEST(FolderTextDialogAsk, ReturnsTheFolderAfterOkAndNothingAfterCancel)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CExtractDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->m_editFolder->setText(QStringLiteral("/typed"));
        EXPECT_FALSE(dialog->m_savePng->isChecked());
        dialog->m_savePng->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    EXPECT_EQ(CExtractDialog::Ask(QStringLiteral("/start"), nullptr), std::optional<QString>("/typed"));
    // "Save pictures as PNG" is kept for the next time.
    EXPECT_TRUE(SavePicturesAsPng());
    // The second run starts ticked because the first one saved the choice, and it ends unticked so
    // that the setting is off again afterwards.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CExtractDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->m_savePng->isChecked());
        dialog->m_savePng->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    // The returned folder does not matter here; the run serves to store the cleared check box.
    CExtractDialog::Ask(QStringLiteral("/start"), nullptr);
    EXPECT_FALSE(SavePicturesAsPng());

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<COptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_editFolder->text(), "/start");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    // Cancel gives no value even though the edit field held "/start".
    EXPECT_EQ(COptionsDialog::Ask(QStringLiteral("/start"), nullptr), std::nullopt);
}

}  // namespace
