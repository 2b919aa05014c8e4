#include "ShowMessage.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void ShowMessageBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

ShowMessageHandler& CurrentHandler()
{
    static ShowMessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(const QString& text)
{
    // Copied, so a handler that replaces itself while it runs stays alive.
    ShowMessageHandler handler = CurrentHandler();
    if (handler)
        handler(text);
    else
        ShowMessageBox(text);
}

ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler)
{
    ShowMessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

QString ApplicationTitleFromPath(const QString& executablePath)
{
    QString name = executablePath;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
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
