/*
 * Reads and writes the launcher's few stored values through one shared QSettings object and
 * settles which game folder to work in. HoldsGame is the test behind each choice that
 * ChooseGameFolder makes by itself, and its result also decides whether the choice is stored for
 * the next start.
 */
#include "LauncherSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "FolderHandle.h"

namespace {
QSettings& Settings()
{
    // Made at the first call with the organisation and application names set by then; naming the
    // application later does not redirect it.
    static QSettings settings;
    return settings;
}

const QString kGameFolderKey = QStringLiteral("Game/Folder");
} // namespace

void NameLauncherApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Veridane"));
    QCoreApplication::setApplicationName(QStringLiteral("launcher"));
}

QString AuthorEmail()
{
    return Settings().value(QStringLiteral("About/Email"), QStringLiteral("orsolin@veridane.example")).toString();
}

QString AuthorWebPage()
{
    return Settings()
        .value(QStringLiteral("About/WebPage"), QStringLiteral("www.veridane.example/orsolin/"))
        .toString();
}

bool HoldsGame(const QString& folder)
{
    return !FolderHandle(QFile::encodeName(folder).toStdString()).Find("sun.exe").empty();
}

QString ChooseGameFolder(const QString& given, const QString& workingFolder)
{
    QString chosen;
    if (!given.isEmpty()) {
        // A given folder is taken even when it holds no game, and a relative one counts from
        // `workingFolder`, not from the process's current folder.
        chosen = QDir(workingFolder).absoluteFilePath(given);
    } else if (HoldsGame(workingFolder)) {
        chosen = workingFolder;
    } else {
        const QString saved = Settings().value(kGameFolderKey).toString();
        chosen = !saved.isEmpty() && HoldsGame(saved) ? saved : workingFolder;
    }
    chosen = QDir::cleanPath(QDir(chosen).absolutePath());
    if (HoldsGame(chosen))
        RememberGameFolder(chosen);
    return chosen;
}

void RememberGameFolder(const QString& folder)
{
    Settings().setValue(kGameFolderKey, QDir::cleanPath(QDir(folder).absolutePath()));
    // Writes the value out now instead of leaving it to a later pass of the event loop.
    Settings().sync();
}
