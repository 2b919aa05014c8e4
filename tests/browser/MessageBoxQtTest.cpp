// The browser's message box: modal, captioned "Vaultpry", one OK button,
// always the exclamation icon, text shown as written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "framework/MessageBoxQt.h"

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    bool modal = false;
    Qt::CursorShape cursor = Qt::BlankCursor;  // the override cursor while the box is up
};

// Shows one message through the installed handler and reads the box it puts up.
SeenBox ShowAndRead(const std::string& text, MessageIcon icon)
{
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->buttons().size(), box->isModal(),
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor};
        box->button(QMessageBox::Ok)->click();
    });
    const MessageBoxHandler previous = InstallGuiMessageBoxHandler();
    // Put back however the box's check ends.
    struct Restore {
        const MessageBoxHandler& handler;
        ~Restore() { SetMessageBoxHandler(handler); }
    } restore{previous};
    AfxMessageBox(text, icon);
    return seen;
}

TEST(MessageBoxQtTest, ModalBoxWithOneOkButtonCaptionedWithTheApplicationTitle)
{
    const SeenBox plain = ShowAndRead("Could not open file /tmp/<a>&b.dat", MessageIcon::None);
    EXPECT_EQ(plain.caption, QStringLiteral("Vaultpry"));
    EXPECT_EQ(plain.text, QStringLiteral("Could not open file /tmp/<a>&b.dat"));
    EXPECT_EQ(plain.icon, QMessageBox::Warning);  // an OK-only box shows it unasked
    EXPECT_EQ(plain.buttons, 1);
    EXPECT_TRUE(plain.modal);

    const SeenBox warning = ShowAndRead("Unable to open hyperlink:\n\nThe DDE transaction failed.",
                                        MessageIcon::Exclamation);
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    EXPECT_EQ(warning.text, QStringLiteral("Unable to open hyperlink:\n\nThe DDE transaction failed."));
}

TEST(MessageBoxQtTest, ShowsThePointerNotTheHourglassDuringABusyStep)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const SeenBox box = ShowAndRead("Error opening file.", MessageIcon::None);
    EXPECT_EQ(box.cursor, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

}  // namespace
