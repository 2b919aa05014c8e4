#include "ShowMessage.h"

#include <QApplication>
#include <QMessageBox>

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
    static ReplaceableHandler<void(const QString&)> handler(ShowMessageBox);
    return handler;
}

} // namespace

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
