#include "MessageBoxQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

QString MessageBoxCaption()
{
    return QStringLiteral("Vaultpry");
}

void ShowGuiMessageBox(const std::string& text, MessageIcon)
{
    // A box with only OK always carries the exclamation icon, whether the
    // caller names it or not.
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Plain text: archive and folder names may contain '<' and must show as typed.
    box.setTextFormat(Qt::PlainText);
    // A message during a busy step (an archive failing to load) waits for the
    // user: show the ordinary pointer over it, not the hourglass.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
}

bool AskGuiQuestion(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

int AskGuiChoice(const std::string& text, const std::vector<std::string>& buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> pushButtons;
    for (const std::string& label : buttons)
        pushButtons.push_back(box.addButton(QString::fromStdString(label), QMessageBox::ActionRole));
    if (defaultButton >= 0 && defaultButton < static_cast<int>(pushButtons.size())) {
        QPushButton* fallback = pushButtons[static_cast<std::size_t>(defaultButton)];
        box.setDefaultButton(fallback);
        box.setEscapeButton(fallback);
    }
    box.exec();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (box.clickedButton() == pushButtons[i])
            return static_cast<int>(i);
    }
    return defaultButton;
}

MessageBoxHandler InstallGuiMessageBoxHandler()
{
    SetQuestionHandler(AskGuiQuestion);
    SetChoiceHandler(AskGuiChoice);
    return SetMessageBoxHandler(ShowGuiMessageBox);
}
