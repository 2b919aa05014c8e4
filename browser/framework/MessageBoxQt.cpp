#include "MessageBoxQt.h"

#include <QApplication>
#include <QMessageBox>

QString MessageBoxCaption()
{
    return QStringLiteral("Vaultpry");
}

void ShowGuiMessageBox(const std::string& text, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    MessageBoxCaption(), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Plain text: archive and folder names may contain '<' and must show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessageBoxHandler InstallGuiMessageBoxHandler()
{
    return SetMessageBoxHandler(ShowGuiMessageBox);
}
