/*
 * Shows messages and questions through two replaceable handlers, whose defaults are modal message
 * boxes. ShowMessage and AskQuestion only pass their arguments to the handler installed at that
 * moment, and the two Set functions exchange it. Both boxes take their caption from the
 * executable's name.
 */
#include "ShowMessage.h"

#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ReplaceableHandler.h"

namespace {

void ShowMessageBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

ReplaceableHandler<void(const QString&)>& Handler()
{
    // A local static is built at first use, so a handler can be installed or called at any time,
    // even during the start of the program.
    static ReplaceableHandler<void(const QString&)> handler(ShowMessageBox);
    return handler;
}

int AskWithMessageBox(const QString& text, const QStringList& answers)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Kept in the order of `answers`, so a button's position here is the index to return.
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < answers.size(); ++i)
        buttons.push_back(
            box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    // The answer that changes nothing is also the default one.
    if (!buttons.empty()) {
        // Without an escape button named here, the Escape key and the close button would depend on
        // what QMessageBox can work out from the roles.
        box.setEscapeButton(buttons.back());
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.back()));
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    // Reached when none of the listed buttons was clicked; it counts as the last answer. An empty
    // list gives -1.
    return static_cast<int>(answers.size()) - 1;
}

ReplaceableHandler<int(const QString&, const QStringList&)>& Asker()
{
    static ReplaceableHandler<int(const QString&, const QStringList&)> asker(AskWithMessageBox);
    return asker;
}

} // namespace

int AskQuestion(const QString& text, const QStringList& answers)
{
    return Asker()(text, answers);
}

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    return Asker().Replace(std::move(handler));
}

void ShowMessage(const QString& text)
{
    Handler()(text);
}

ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler)
{
    return Handler().Replace(std::move(handler));
}

QString ApplicationTitleFromPath(const QString& executablePath)
{
    QString name = executablePath;
    // Both separators are looked for whatever the platform. With neither, the result is -1 and
    // mid(0) keeps the whole name.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    // The first dot counts, so "launcher.debug.exe" becomes "launcher"; a name that begins with a
    // dot becomes empty.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}
