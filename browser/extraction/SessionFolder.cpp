#include "SessionFolder.h"

#include <memory>

#include <QDir>
#include <QTemporaryDir>

namespace {

std::unique_ptr<QTemporaryDir>& Folder()
{
    // Destroyed at exit, which removes the folder after an abnormal end of
    // the event loop too.
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

}  // namespace

QString NewSessionSubfolder(const QString& prefix)
{
    std::unique_ptr<QTemporaryDir>& folder = Folder();
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vaultpry-XXXXXX"));
    if (!folder->isValid())
        return QString();
    QTemporaryDir sub(folder->path() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (!sub.isValid())
        return QString();
    sub.setAutoRemove(false);  // the session folder's removal takes it
    return sub.path();
}

QString SessionFolderPath()
{
    const std::unique_ptr<QTemporaryDir>& folder = Folder();
    return folder && folder->isValid() ? folder->path() : QString();
}

void RemoveSessionFolder()
{
    Folder().reset();
}
