/*
 * Routes the question for the game folder through one replaceable handler, which opens Qt's folder
 * dialog until another chooser is installed.
 */
#include "GameFolderChooser.h"

#include <QFileDialog>

#include "ReplaceableHandler.h"

namespace {

QString ShowFolderDialog(QWidget* parent, const QString& start)
{
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Where is the game? Choose the folder with sun.exe"), start);
}

ReplaceableHandler<QString(QWidget*, const QString&)>& Chooser()
{
    // Built on the first call, so it is ready however early a chooser is installed.
    static ReplaceableHandler<QString(QWidget*, const QString&)> chooser(ShowFolderDialog);
    return chooser;
}

}  // namespace

QString ChooseGameFolderInteractively(QWidget* parent, const QString& start)
{
    return Chooser()(parent, start);
}

GameFolderChooser SetGameFolderChooser(GameFolderChooser chooser)
{
    return Chooser().Replace(std::move(chooser));
}
